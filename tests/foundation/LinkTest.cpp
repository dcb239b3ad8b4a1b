#include <QuorAssets/foundation/Link.h>

#include <gtest/gtest.h>

#include <memory>

namespace QuorAssets2009
{
namespace
{

/// Counts its own destructions, so that a test sees exactly when a shared object goes.
class Counted : public NamedObject
{
public:
    Counted(const char* name, int& deaths) : NamedObject(name), mDeaths(deaths) {}
    ~Counted() override { ++mDeaths; }

private:
    int& mDeaths;
};

TEST(Link, ReadsNullOnceItsOwnerDeletesTheObject)
{
    int deaths = 0;
    auto owned = std::make_unique<Counted>("a", deaths);
    Link<Counted> first(owned.get());
    const Link<Counted> second(first);
    EXPECT_EQ(Anchor::CountLinks(*owned), 2u);
    EXPECT_FALSE(Anchor::IsShared(*owned));

    owned.reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    first = Link<Counted>();
}

TEST(Link, TheLastLinkDeletesASharedObject)
{
    int deaths = 0;
    Counted* shared = new Counted("a", deaths);
    auto first = std::make_unique<Link<Counted>>(shared);
    Anchor::Share(*shared);
    Link<Counted> moved{Link<Counted>(*first)};
    EXPECT_TRUE(Anchor::IsShared(*shared));
    EXPECT_EQ(Anchor::CountLinks(*shared), 2u);

    first.reset();
    EXPECT_EQ(deaths, 0);
    EXPECT_STREQ(moved->GetName(), "a");

    moved = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(Link, UnshareHandsTheObjectBackToAnOwner)
{
    int deaths = 0;
    auto object = std::make_unique<Counted>("a", deaths);
    {
        const Link<Counted> link(object.get());
        Anchor::Share(*object);
        Anchor::Unshare(*object);
    }
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(Anchor::CountLinks(*object), 0u);
    const Link<Counted> again(object.get());
    EXPECT_EQ(again.Get(), object.get());
}

} // namespace
} // namespace QuorAssets2009
