/*
 * Checks how a property gets its full name, what its copies take over, which types and values it
 * accepts, and who keeps types, values and properties alive. Most of the refusals guard against
 * one danger: a type or value that leads back to the property's own template would make records
 * that contain themselves without end. Such a loop can be closed through the type, through a
 * default, minimum or maximum value, or by listing a property that already has such a value, so
 * each way is tried. A template owns the properties added to it, and a property owns the values it
 * accepts; a refused object stays with the caller.
 */
#include "support/BuiltInTypes.h"
#include "support/ValueRings.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ScalarValues.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

TEST(PropertyName, FullNameFollowsTheOwnerWhenItIsSet)
{
    BuiltInTypes builtIn;
    Template box("geo.Box", 1);
    auto* width = new AttributeProperty("width", 1);
    width->SetType(&builtIn.mInt32);
    // Without an owner, the full name is just the key.
    EXPECT_STREQ(width->GetFullName(), "width");

    ASSERT_TRUE(box.AddProperty(width, -1));
    // The owner's part is its short name: `geo.Box` gives `Box`, without the namespace.
    EXPECT_STREQ(width->GetFullName(), "Box.width");
    EXPECT_STREQ(width->GetKey(), "width");

    EXPECT_TRUE(width->SetName("height"));
    // Renaming changes the key but not the full name, which is only put together when the owner is
    // set.
    EXPECT_STREQ(width->GetFullName(), "Box.width");
    // Setting the same owner again is enough to rebuild the full name from the new key.
    width->SetTemplate(&box);
    EXPECT_STREQ(width->GetFullNameKey(), "Box.height");
    EXPECT_FALSE(width->SetName("not valid"));

    // The same owner under a new name, one that the old one begins with or that begins with it, and a
    // key that the old one begins with: each is taken up at the next `SetTemplate`, which changes nothing
    // when called again.
    for (const auto& [owner, key, full] : {std::tuple{"geo.Bo", "height", "Bo.height"},
                                           {"geo.Boxes", "height", "Boxes.height"},
                                           {"geo.Boxes", "h", "Boxes.h"},
                                           {"geo.Boxes", "h", "Boxes.h"}})
    {
        ASSERT_TRUE(box.SetName(owner));
        ASSERT_TRUE(width->SetName(key));
        width->SetTemplate(&box);
        EXPECT_STREQ(width->GetFullName(), full) << owner << " " << key;
    }
}

/// A property of a client's own kind, which makes no slot in a record.
class Remark : public Property
{
public:
    using Property::Property;
    // Goes through the copy constructor of `Property`, so the test below sees what the base class
    // itself passes on to a copy.
    Remark* Clone() const override { return new Remark(*this); }
    int GetBinaryAlignmentSize(std::int64_t) const override { return 0; }
    bool IsBinaryCompatible(const Property*) const override { return false; }
    std::size_t GetSize() const override { return 0; }
    IAttributeInstance* NewInstance(IInstance*) override { return nullptr; }
};

TEST(PropertyName, AClientsOwnKindStartsLikeTheLibrarysOwn)
{
    Template box("Box", 1);
    // The constructor takes a name with a space as it is, whereas `SetName` refuses one.
    const auto remark = std::make_unique<Remark>("not checked", 2);
    EXPECT_STREQ(remark->GetName(), "not checked");
    EXPECT_STREQ(remark->GetFullName(), "not checked");
    EXPECT_EQ(remark->GetVersion(), 2);
    EXPECT_EQ(remark->GetPreviousVersion(), nullptr);
    EXPECT_EQ(remark->GetLockState(), LockState(0));
    EXPECT_EQ(remark->GetTemplate(), nullptr);

    ASSERT_TRUE(remark->SetName("remark"));
    // Only the link is set and the template does not list the property, so the `unique_ptr` stays
    // its owner.
    remark->SetTemplate(&box);
    EXPECT_STREQ(remark->GetFullName(), "Box.remark");
    const std::unique_ptr<Property> copy(remark->Clone());
    EXPECT_STREQ(copy->GetFullName(), "Box.remark");
    // A copy remembers the object it was made from as its previous version.
    EXPECT_EQ(copy->GetPreviousVersion(), remark.get());
}

TEST(PropertyCopy, CopyHasNoOwnerItsOwnValuesAndTheSameType)
{
    BuiltInTypes builtIn;
    Template box("Box", 1);
    auto* width = new AttributeProperty("width", 1);
    width->SetType(&builtIn.mInt32);
    auto* initial = new NumericValue<int>(&builtIn.mInt32);
    initial->SetValue(7);
    // The property takes the value over, so a copy that shared the pointer would delete it a
    // second time.
    width->SetDefaultValue(initial);
    width->SetLockState(LockState(3));
    box.AddProperty(width, -1);

    const std::unique_ptr<AttributeProperty> copy(width->Clone());
    EXPECT_EQ(copy->GetTemplate(), nullptr);
    EXPECT_EQ(copy->GetPreviousVersion(), width);
    EXPECT_EQ(copy->GetType(), &builtIn.mInt32);
    EXPECT_EQ(copy->GetLockState(), LockState(3));
    ASSERT_NE(copy->GetDefaultValue(), nullptr);
    EXPECT_NE(copy->GetDefaultValue(), initial);
    // A different object with the same 7 in it.
    EXPECT_EQ(copy->GetDefaultValue()->Compare(initial), 0);
    // A bound that was never set stays null in the copy and is not filled in.
    EXPECT_EQ(copy->GetMinValue(), nullptr);

    AttributeProperty assigned("other", 1);
    assigned = *width;
    // Unlike a copy, the receiver of an assignment takes over the owner; the values are cloned in
    // both cases.
    EXPECT_EQ(assigned.GetTemplate(), &box);
    EXPECT_NE(assigned.GetDefaultValue(), initial);
}

TEST(PropertyValues, SettersReplaceAndKeepWhatTheyAlreadyHold)
{
    BuiltInTypes builtIn;
    AttributeProperty property("x", 1);
    auto* first = new BoolValue(&builtIn.mBool);
    property.SetMaxValue(first);
    // The value already held comes in again. A setter that let go of the old value first would be
    // left with a deleted one.
    property.SetMaxValue(first);
    EXPECT_EQ(property.GetMaxValue(), first);
    property.SetMaxValue(new BoolValue(&builtIn.mBool));
    EXPECT_NE(property.GetMaxValue(), nullptr);
    property.SetMaxValue(nullptr);
    EXPECT_EQ(property.GetMaxValue(), nullptr);
}

TEST(PropertyType, RefusesTypesThatWouldMakeItsOwnerContainItself)
{
    BuiltInTypes builtIn;
    Template owner("Owner", 1), other("Other", 1), holder("Holder", 1);
    // A property without a type stands before the one that leads to `Owner`, so the search through
    // `Holder` has to pass over it and go on.
    holder.AddProperty(new AttributeProperty("owner", 1), -1);
    auto* property = new AttributeProperty("x", 1);
    owner.AddProperty(property, -1);
    auto* back = new AttributeProperty("o", 1);
    holder.AddProperty(back, -1);
    ASSERT_TRUE(back->SetType(&owner));

    ArrayType ownerArray("OwnerArray", &owner, 2);
    Alias ownerAlias("OwnerAlias", &owner, 1);
    ReferenceType ownerReference("OwnerRef", &owner);
    // Each of these holds an `Owner` by value: directly, through the property `o`, as an array's
    // elements, or under another name. With any of them as the type of `x`, an `Owner` would
    // contain an `Owner`.
    for (Type* refused : std::initializer_list<Type*>{&owner, &holder, &ownerArray, &ownerAlias})
    {
        EXPECT_FALSE(property->SetType(refused)) << refused->GetName();
        EXPECT_EQ(property->GetType(), nullptr);
    }
    // A reference only points to an `Owner` and puts no record inside the record, so it closes no
    // loop.
    EXPECT_TRUE(property->SetType(&ownerReference));
    EXPECT_TRUE(property->SetType(&other));
    EXPECT_EQ(property->GetType(), &other);
}

TEST(PropertyValues, AValueThatWouldHoldARecordOfAListerIsRefused)
{
    using Getter = IValue* (AttributeProperty::*)() const;
    using Setter = void (AttributeProperty::*)(IValue*);
    // Pairs each getter with its setter, so that all three values go through the same checks.
    const std::pair<Getter, Setter> values[] = {
        {&AttributeProperty::GetDefaultValue, &AttributeProperty::SetDefaultValue},
        {&AttributeProperty::GetMinValue, &AttributeProperty::SetMinValue},
        {&AttributeProperty::GetMaxValue, &AttributeProperty::SetMaxValue},
    };
    for (const auto& [get, set] : values)
    {
        BuiltInTypes builtIn;
        Template owner("Owner", 1), later("Owner", 1), child("Child", 1), holder("Holder", 1),
            other("Other", 1);
        // Two templates named `Owner` are told apart by their versions.
        later.SetVersion(2);
        auto* property = new AttributeProperty("x", 1);
        property->SetType(&builtIn.mInt32);
        ASSERT_TRUE(owner.AddProperty(property, -1));
        // The same property is now listed by two templates, and records of both have to be
        // refused.
        ASSERT_TRUE(later.AddProperty(property, -1));
        // `Child` inherits `x`, so its records hold a slot of it without listing it themselves.
        ASSERT_TRUE(child.AddParent(&owner));
        auto* held = new AttributeProperty("held", 1);
        ASSERT_TRUE(held->SetType(&child));
        holder.AddProperty(held, -1);
        ArrayType laterArray("Later[2]", &later, 2);
        ReferenceType ownerReference("Owner*", &owner);

        // A record of a lister holds a slot of the property: as its default, each new record would copy
        // it without end, and the property would keep itself alive.
        for (const Type* refused :
             std::initializer_list<const Type*>{&owner, &later, &child, &holder, &laterArray})
        {
            // A refused value stays with the caller, hence the `unique_ptr`.
            const std::unique_ptr<IValue> value(refused->NewValue());
            ASSERT_NE(value, nullptr) << refused->GetKey();
            (property->*set)(value.get());
            ASSERT_EQ((property->*get)(), nullptr) << refused->GetKey() << " was taken";
        }
        // The property's type is Int32 throughout, so a value is not turned away merely for being
        // of another type. These are passed as plain pointers because the property takes them
        // over, each replacing the one before.
        for (const Type* taken : std::initializer_list<const Type*>{&other, &ownerReference, &builtIn.mInt32})
        {
            IValue* value = taken->NewValue();
            (property->*set)(value);
            EXPECT_EQ((property->*get)(), value) << taken->GetKey();
        }
        const std::unique_ptr<IValue> record(owner.NewValue());
        EXPECT_NE(record->Resolve(PropertyPath("x")), nullptr);

        // A property that brings such a value along is refused, and stays the caller's.
        const auto brought = std::make_unique<AttributeProperty>("y", 1);
        brought->SetType(&builtIn.mInt32);
        (brought.get()->*set)(child.NewValue());
        // Taken, because nothing lists `y` yet and a record of `Child` therefore holds no slot of
        // it.
        ASSERT_NE((brought.get()->*get)(), nullptr);
        // Listing `y` in `Owner` would pass it on to `Child`, whose record is the value that `y`
        // carries. `Other` has no tie to `Child`, so it can take the same property.
        EXPECT_FALSE(owner.AddProperty(brought.get(), -1));
        EXPECT_TRUE(other.AddProperty(brought.get(), -1));
        // Takes the property back from the template before the `unique_ptr` deletes it.
        EXPECT_TRUE(other.RemoveProperty(brought.get()));
    }
}

TEST(PropertyValues, ANewSlotTakesNoDefaultWhoseEmptySlotsLeadOutsideItsType)
{
    // T holds p, S holds q, U holds u. Each case ends with a default of q that holds a record of T, whose
    // empty slot p leads to S: a slot of q that took a copy of it would, once read, make an S whose q takes
    // a copy again, without end. Reading `T.p.q` must find a value that the type of q makes instead.
    struct Model
    {
        // The order of the members matters: the built-in types come first, so that they outlive
        // whatever refers to them, and the templates come before the properties that `Add` puts
        // into them.
        BuiltInTypes builtIn;
        Template t{"T", 1}, s{"S", 1}, u{"U", 1};
        AttributeProperty* p = Add(t, "p", &builtIn.mInt32);
        AttributeProperty* q = Add(s, "q", &builtIn.mInt32);
        AttributeProperty* inU = Add(u, "u", &builtIn.mInt32);
        Alias alias{"Alias", &t, 1};

        // Sets the type before the template lists the property. The template owns the property, so
        // the pointer returned is valid only as long as the template keeps it.
        static AttributeProperty* Add(Template& type, const char* name, Type* of)
        {
            auto* property = new AttributeProperty(name, 1);
            property->SetType(of);
            type.AddProperty(property, -1);
            return property;
        }
        /// `record`'s slot `name`, given `value`.
        static void Put(IValue* record, const char* name, IValue* value)
        {
            // Neither the cast nor the lookup is checked: `record` has to be a template's value
            // and `name` one of its slots.
            static_cast<IInstance*>(record)->GetAttributeInstance(name)->SetValue(value);
        }
    };
    // Each case gets a fresh model and has to leave `q` with a default while `p` leads to S. At no
    // moment may the types themselves form a loop, since `SetType` would refuse that.
    const std::pair<const char*, std::function<void(Model&)>> cases[] = {
        {"the types of q and p changed after the default was set",
         [](Model& m) {
             ASSERT_TRUE(m.q->SetType(&m.t));
             m.q->SetDefaultValue(m.t.NewValue());
             ASSERT_NE(m.q->GetDefaultValue(), nullptr);
             // `q` has to leave T before `p` can take S; otherwise T would hold S and S would hold
             // T. The default stays a record of T.
             ASSERT_TRUE(m.q->SetType(&m.builtIn.mInt32));
             ASSERT_TRUE(m.p->SetType(&m.s));
         }},
        {"the base of q's alias changed",
         [](Model& m) {
             ASSERT_TRUE(m.q->SetType(&m.alias));
             m.q->SetDefaultValue(m.alias.NewValue());
             ASSERT_NE(m.q->GetDefaultValue(), nullptr);
             // The type of `q` is still the alias, but the alias no longer leads to T, so `p` may
             // now take S.
             m.alias.SetBaseType(&m.builtIn.mInt32);
             ASSERT_TRUE(m.p->SetType(&m.s));
         }},
        {"a record of T put into a slot of the default",
         [](Model& m) {
             ASSERT_TRUE(m.p->SetType(&m.s));
             ASSERT_TRUE(m.q->SetType(&m.u));
             IValue* value = m.u.NewValue();
             // The slot `u` is declared as Int32 but is given a record of T, so the loop runs
             // through the value and not through the types.
             Model::Put(value, "u", m.t.NewValue());
             m.q->SetDefaultValue(value);
             ASSERT_EQ(m.q->GetDefaultValue(), value);
         }},
        {"the default changed in place once it was set",
         [](Model& m) {
             ASSERT_TRUE(m.p->SetType(&m.s));
             ASSERT_TRUE(m.q->SetType(&m.u));
             m.q->SetDefaultValue(m.u.NewValue());
             // Changes the default that the property already holds, without going through its
             // setter, so a check made only when a default is set could not notice it.
             Model::Put(m.q->GetDefaultValue(), "u", m.t.NewValue());
         }},
    };
    for (const auto& [name, build] : cases)
    {
        SCOPED_TRACE(name);
        Model m;
        build(m);
        // An `ASSERT` inside a lambda ends only the lambda, so the test has to stop here itself.
        if (testing::Test::HasFatalFailure())
            return;
        const std::unique_ptr<IValue> record(m.t.NewValue());
        // Reading the path makes the empty slots on the way: `p` gives an S, and its `q` is the
        // slot being judged.
        const IValue* q = record->Resolve(PropertyPath("p.q"));
        ASSERT_NE(q, nullptr);
        ASSERT_EQ(q->GetType(), m.q->GetType()) << "a slot of q took a default that leads back to it";
        // In the last two cases the default is a record of U, just as the type of `q` is, so the
        // check above cannot tell a copy from a new value. The slot `u` can: it holds an Int32 if
        // the type made it and a T if the default was copied.
        if (dynamic_cast<const IInstance*>(q))
        {
            const IValue* inside = q->Resolve(PropertyPath("u"));
            ASSERT_NE(inside, nullptr);
            EXPECT_EQ(inside->GetType(), &m.builtIn.mInt32);
        }
        // However the case was built, the chain ends in a single Int32, which takes 4 bytes.
        EXPECT_EQ(record->GetSize(), 4u);
        // The default itself stays as it is: the property's to replace.
        EXPECT_NE(m.q->GetDefaultValue(), nullptr);
    }

    // A default whose empty slots stay below the property's type is copied as before.
    Model m;
    // `p` is still an Int32 here, so S holds T and the chain ends there, with no way back to S.
    ASSERT_TRUE(m.q->SetType(&m.t));
    IValue* value = m.t.NewValue();
    auto* seven = new NumericValue<int>(&m.builtIn.mInt32);
    seven->SetValue(7);
    Model::Put(value, "p", seven);
    m.q->SetDefaultValue(value);
    const std::unique_ptr<IValue> record(m.s.NewValue());
    // The 7 was put only into the default, so finding it in a new record of S shows that the
    // default was copied.
    const auto* copied = dynamic_cast<const INumericValue<int>*>(record->Resolve(PropertyPath("q.p")));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetValue(), 7);
}

TEST(PropertyLayout, OverrideTakesNoRoomWhateverItsType)
{
    BuiltInTypes builtIn;
    PropertyOverride override_("x", 1);
    override_.SetType(&builtIn.mInt64);
    EXPECT_EQ(override_.GetSize(), 0u);
    // The padding still follows the type although the override itself takes no room: from offset
    // 1, an 8-byte value has to move on by 7 to reach 8.
    EXPECT_EQ(override_.GetBinaryAlignmentSize(1), 7);
    const std::unique_ptr<PropertyOverride> clone(override_.Clone());
    EXPECT_EQ(clone->GetType(), &builtIn.mInt64);

    AttributeProperty untyped("y", 1);
    EXPECT_EQ(untyped.GetSize(), 0u);
    // Without a type there is nothing to align, whatever the offset.
    EXPECT_EQ(untyped.GetBinaryAlignmentSize(3), 0);
    EXPECT_FALSE(untyped.UsesType(&builtIn.mInt64, nullptr));
}

TEST(PropertyCompatibility, SameTypeOrCompatibleTypesOfAttributeProperties)
{
    BuiltInTypes builtIn;
    Alias count("Count", &builtIn.mInt32, 1);
    AttributeProperty a("a", 1), b("b", 1), c("c", 1), untyped("u", 1);
    a.SetType(&builtIn.mInt32);
    b.SetType(&count);
    c.SetType(&builtIn.mInt16);
    PropertyOverride override_("o", 1);
    override_.SetType(&builtIn.mInt32);

    // The other side is an override, yet only the types are compared, and they are the same.
    EXPECT_TRUE(a.IsBinaryCompatible(&override_));
    // An alias is compatible with its base, so the types need not be the same object.
    EXPECT_TRUE(b.IsBinaryCompatible(&a));
    EXPECT_FALSE(a.IsBinaryCompatible(&c));
    // A property without a type matches nothing, and neither does a null one below.
    EXPECT_FALSE(a.IsBinaryCompatible(&untyped));
    EXPECT_FALSE(a.IsBinaryCompatible(nullptr));
}

TEST(PropertyUses, UseFromAnotherFileCountsWhereverTheTypeIs)
{
    BuiltInTypes builtIn;
    Template point("Point", 1), user("User", 1);
    point.SetFileName("/shapes.template");
    user.SetFileName("/users.template");
    auto* property = new AttributeProperty("p", 1);
    property->SetType(&point);
    user.AddProperty(property, -1);

    // `Point` is in the file asked about, but `User`, which lists the property, is in another, so
    // the use crosses a file border.
    EXPECT_TRUE(property->UsesType(&point, "/shapes.template"));
    // Here it is the other way round: `User` is in the file asked about and `Point` is not.
    EXPECT_TRUE(property->UsesType(&point, "/USERS.template"));

    Template neighbour("Neighbour", 1);
    neighbour.SetFileName("/shapes.template");
    auto* inside = new AttributeProperty("p", 1);
    inside->SetType(&point);
    neighbour.AddProperty(inside, -1);
    // Type and owner are both in the file asked about, so the use does not count. The names differ
    // in case only, so case has to be ignored for this to hold.
    EXPECT_FALSE(inside->UsesType(&point, "/Shapes.template"));
    EXPECT_FALSE(property->UsesType(&builtIn.mInt32, nullptr));

    AttributeProperty orphan("q", 1);
    orphan.SetType(&point);
    // Without an owner, the file of the type alone decides: the use does not count for the file of
    // `Point`, but does for any other.
    EXPECT_FALSE(orphan.UsesType(&point, "/shapes.template"));
    EXPECT_TRUE(orphan.UsesType(&point, "/users.template"));
}

/// A custom type handed to several properties is deleted once, with the last of them.
TEST(PropertyOwnership, CustomTypeGoesWithItsLastUser)
{
    auto* custom = new CustomType("Missing", 1);
    auto first = std::make_unique<AttributeProperty>("a", 1);
    auto second = std::make_unique<AttributeProperty>("b", 1);
    first->SetType(custom);
    second->SetType(custom);
    // The array is a third user, so the type has to outlive both properties.
    ArrayType array("MissingArray", custom, 2);
    EXPECT_TRUE(Anchor::IsShared(*custom));

    first.reset();
    EXPECT_EQ(second->GetType(), custom);
    second.reset();
    EXPECT_EQ(array.GetContentType(), custom);
    // Lets go of the last hold, and the custom type is deleted with it, so nothing here deletes it
    // by hand.
    array.SetContentType(nullptr);
}

TEST(PropertyOwnership, CustomTypeOutlivesAPropertyThatSwitchesAway)
{
    BuiltInTypes builtIn;
    auto* custom = new CustomType("Missing", 1);
    AttributeProperty first("a", 1), second("b", 1);
    first.SetType(custom);
    second.SetType(custom);
    // Switching away gives up only the hold of `first`. Had it deleted the type, the two lines
    // below would read a deleted object.
    first.SetType(&builtIn.mInt8);
    EXPECT_EQ(second.GetType(), custom);
    EXPECT_STREQ(second.GetType()->GetName(), "Missing");
}

TEST(PropertyOwnership, PropertiesWhoseValuesHoldRecordsOfEachOtherGoWithTheirTemplates)
{
    // Each ring runs four times: with either template deleted first, and with or without a record
    // that outlives both.
    for (const Testing::ValueRing& ring : Testing::kValueRings)
        for (const bool tFirst : {true, false})
            for (const bool keepARecord : {true, false})
            {
                SCOPED_TRACE(std::string(ring.mName) + (tFirst ? ", T deleted first" : ", S deleted first") +
                             (keepARecord ? ", a record of T kept" : ""));
                BuiltInTypes builtIn;
                // Set when the properties are destroyed. The flags are declared before the
                // templates, so that they still exist when a property goes on any way out of the
                // loop body.
                bool pGone = false, qGone = false;
                auto t = std::make_unique<Template>("T", 1);
                auto s = std::make_unique<Template>("S", 1);
                ArrayType sArray("S[2]", s.get(), 2);
                auto* p = new Testing::WatchedProperty("p", pGone);
                auto* q = new Testing::WatchedProperty("q", qGone);
                p->SetType(&builtIn.mInt32);
                q->SetType(&builtIn.mInt32);
                ASSERT_TRUE(t->AddProperty(p, -1));
                ASSERT_TRUE(s->AddProperty(q, -1));
                // Closes the ring only once both properties are listed, so each already belongs to
                // a template when the values come in.
                ring.mClose(*t, *p, *s, *q, sArray);
                // Made while T still exists; its slot then keeps `p` alive after the template is
                // gone.
                std::unique_ptr<IInstance> kept(keepARecord ? t->NewValue() : nullptr);

                (tFirst ? t : s).reset();
                (tFirst ? s : t).reset();
                if (kept)
                {
                    // The record keeps its slot's property, with its name, past both templates.
                    ASSERT_FALSE(pGone);
                    const IAttributeInstance* slot = kept->GetAttributeInstance("p");
                    ASSERT_NE(slot, nullptr);
                    EXPECT_STREQ(slot->GetName(), "T.p");
                    // Although `p` is still alive, it has no default any more. If it kept its
                    // values without a template, a ring of values could hold its own properties
                    // forever.
                    EXPECT_EQ(p->GetDefaultValue(), nullptr);
                    // Such a property takes no values: nothing would let go of them.
                    std::unique_ptr<IValue> refused(builtIn.mInt32.NewValue());
                    p->SetMinValue(refused.get());
                    // If the value was taken, the property owns it, so the `unique_ptr` has to
                    // release it or it would be deleted twice.
                    if (p->GetMinValue() == refused.get())
                        ADD_FAILURE() << "taken: " << refused.release();
                    // Gives up the last hold on `p`.
                    kept.reset();
                }
                // With no record kept, both properties are already gone once the second template
                // is deleted.
                EXPECT_TRUE(pGone);
                EXPECT_TRUE(qGone);
            }
}

} // namespace
} // namespace QuorAssets2009
