#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/CustomType.h>

#include <gtest/gtest.h>

#include <memory>

namespace QuorAssets2009
{
namespace
{

/// Counts its own destructions, so that a test sees exactly when a shared object goes. The rules hold
/// alike for a plain named object and for a type, whose data has room for its anchor.
class Counted : public NamedObject
{
public:
    Counted(const char* name, int& deaths) : NamedObject(name), mDeaths(deaths) {}
    ~Counted() override { ++mDeaths; }

private:
    int& mDeaths;
};

class CountedType : public CustomType
{
public:
    CountedType(const char* name, int& deaths) : CustomType(name, 1), mDeaths(deaths) {}
    ~CountedType() override { ++mDeaths; }

private:
    int& mDeaths;
};

template <class Object>
class Links : public testing::Test
{
};

using Objects = testing::Types<Counted, CountedType>;
TYPED_TEST_SUITE(Links, Objects);

TYPED_TEST(Links, ReadsNullOnceItsOwnerDeletesTheObject)
{
    int deaths = 0;
    auto owned = std::make_unique<TypeParam>("a", deaths);
    Link<TypeParam> first(owned.get());
    const Link<TypeParam> second(first);
    EXPECT_EQ(Anchor::CountLinks(*owned), 2u);
    EXPECT_FALSE(Anchor::IsShared(*owned));

    owned.reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    first = Link<TypeParam>();
}

TYPED_TEST(Links, TheLastLinkDeletesASharedObject)
{
    int deaths = 0;
    TypeParam* shared = new TypeParam("a", deaths);
    auto first = std::make_unique<Link<TypeParam>>(shared);
    Anchor::Share(*shared);
    Link<TypeParam> moved{Link<TypeParam>(*first)};
    EXPECT_TRUE(Anchor::IsShared(*shared));
    EXPECT_EQ(Anchor::CountLinks(*shared), 2u);

    first.reset();
    EXPECT_EQ(deaths, 0);
    EXPECT_STREQ(moved->GetName(), "a");

    moved = nullptr;
    EXPECT_EQ(deaths, 1);
}

TYPED_TEST(Links, UnshareHandsTheObjectBackToAnOwner)
{
    int deaths = 0;
    auto object = std::make_unique<TypeParam>("a", deaths);
    {
        const Link<TypeParam> link(object.get());
        Anchor::Share(*object);
        Anchor::Unshare(*object);
    }
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(Anchor::CountLinks(*object), 0u);
    const Link<TypeParam> again(object.get());
    EXPECT_EQ(again.Get(), object.get());
}

TYPED_TEST(Links, LinksTurnedNullStayNullWhenTheObjectIsLinkedAgain)
{
    int deaths = 0;
    auto object = std::make_unique<TypeParam>("a", deaths);
    const Link<TypeParam> old(object.get());
    Anchor::Detach(*object);
    EXPECT_EQ(old.Get(), nullptr);

    const Link<TypeParam> fresh(object.get());
    EXPECT_EQ(fresh.Get(), object.get());
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(Anchor::CountLinks(*object), 1u);

    object.reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(fresh.Get(), nullptr);
    EXPECT_EQ(old.Get(), nullptr);
}

} // namespace
} // namespace QuorAssets2009
