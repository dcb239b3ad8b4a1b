#include "model/types/PropertyImpl.h"
#include "model/types/TemplateImpl.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace QuorAssets2009
{
namespace
{

/// Counts its own destructions, so that a test sees exactly when a shared object goes. The rules hold
/// alike for a plain named object, for a type, whose data has room for its anchor, and for a property
/// made by the library in one block with its data.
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

/// Goes with the property that holds it as its default value.
class CountedValue : public BoolValue
{
public:
    explicit CountedValue(int& deaths) : BoolValue(nullptr), mDeaths(deaths) {}
    ~CountedValue() override { ++mDeaths; }

private:
    int& mDeaths;
};

/// How each kind of object of the tests is made.
template <class T>
struct Made
{
    using Object = T;
    static T* New(const char* name, int& deaths) { return new T(name, deaths); }
};

struct MadeInOneBlock
{
    using Object = AttributeProperty;
    static AttributeProperty* New(const char* name, int& deaths)
    {
        AttributeProperty* property = MakeAttributeProperty(name, 1);
        property->SetDefaultValue(new CountedValue(deaths));
        return property;
    }
};

template <class Maker>
class Links : public testing::Test
{
protected:
    using Object = typename Maker::Object;
    using Owned = std::unique_ptr<Object>;
    static Owned Make(const char* name, int& deaths) { return Owned(Maker::New(name, deaths)); }
};

using Makers = testing::Types<Made<Counted>, Made<CountedType>, MadeInOneBlock>;
TYPED_TEST_SUITE(Links, Makers);

TYPED_TEST(Links, ReadsNullOnceItsOwnerDeletesTheObject)
{
    int deaths = 0;
    auto owned = TestFixture::Make("a", deaths);
    Link<typename TestFixture::Object> first(owned.get());
    const Link<typename TestFixture::Object> second(first);
    EXPECT_EQ(Anchor::CountLinks(*owned), 2u);
    EXPECT_FALSE(Anchor::IsShared(*owned));

    owned.reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    first = Link<typename TestFixture::Object>();
}

TYPED_TEST(Links, TheLastLinkDeletesASharedObject)
{
    int deaths = 0;
    auto* shared = TestFixture::Make("a", deaths).release();
    auto first = std::make_unique<Link<typename TestFixture::Object>>(shared);
    Anchor::Share(*shared);
    Link<typename TestFixture::Object> moved{Link<typename TestFixture::Object>(*first)};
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
    auto object = TestFixture::Make("a", deaths);
    {
        const Link<typename TestFixture::Object> link(object.get());
        Anchor::Share(*object);
        Anchor::Unshare(*object);
    }
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(Anchor::CountLinks(*object), 0u);
    const Link<typename TestFixture::Object> again(object.get());
    EXPECT_EQ(again.Get(), object.get());
}

TYPED_TEST(Links, LinksTurnedNullStayNullWhenTheObjectIsLinkedAgain)
{
    int deaths = 0;
    auto object = TestFixture::Make("a", deaths);
    const Link<typename TestFixture::Object> old(object.get());
    Anchor::Detach(*object);
    EXPECT_EQ(old.Get(), nullptr);

    const Link<typename TestFixture::Object> fresh(object.get());
    EXPECT_EQ(fresh.Get(), object.get());
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(Anchor::CountLinks(*object), 1u);

    object.reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(fresh.Get(), nullptr);
    EXPECT_EQ(old.Get(), nullptr);
}

// A template made in one block with its data keeps the block for links left when it goes; the last link,
// or the deletion of a shared one, gives the block back (the sanitizer run checks that it is freed once).
TEST(LinksToATemplateMadeInOneBlock, OutliveItOrDeleteIt)
{
    std::unique_ptr<Template> owned(MakeTemplate("T", 1));
    auto left = std::make_unique<Link<Template>>(owned.get());
    owned.reset();
    EXPECT_EQ(left->Get(), nullptr);
    left.reset();

    Template* shared = MakeTemplate("S", 1);
    Link<Template> last(shared);
    Anchor::Share(*shared);
    EXPECT_EQ(last->GetFullName(), std::string("S"));
    last = Link<Template>();
}

} // namespace
} // namespace QuorAssets2009
