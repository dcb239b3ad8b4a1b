#pragma once

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <functional>

namespace QuorAssets2009::Testing
{

/// An attribute property that tells when it is deleted.
class WatchedProperty : public AttributeProperty
{
public:
    WatchedProperty(const char* name, bool& gone) : AttributeProperty(name, 1), mGone(gone) {}
    ~WatchedProperty() override { mGone = true; }

private:
    bool& mGone;
};

/// A way for values set in code to make two properties keep each other: `p` of `t` and `q` of `s` each
/// hold, through their values, a record of the other's template, or `p` one of its own.
struct ValueRing
{
    const char* mName;
    std::function<void(Template& t, AttributeProperty& p, Template& s, AttributeProperty& q,
                       const Type& sArray)>
        mClose;
};

/// The rings that values can close: `sArray` is an array of records of `s`.
inline const ValueRing kValueRings[] = {
    {"the minimum of each is a record of the other's template",
     [](Template& t, AttributeProperty& p, Template& s, AttributeProperty& q, const Type&) {
         p.SetMinValue(s.NewValue());
         q.SetMinValue(t.NewValue());
     }},
    {"a default changed after it was set holds a record of its own template",
     [](Template& t, AttributeProperty& p, Template& s, AttributeProperty&, const Type&) {
         p.SetDefaultValue(s.NewValue());
         auto* held = dynamic_cast<IInstance*>(p.GetDefaultValue());
         ASSERT_NE(held, nullptr);
         held->GetAttributeInstance("q")->SetValue(t.NewValue());
     }},
    {"an array of records in one, a record in the other",
     [](Template& t, AttributeProperty& p, Template&, AttributeProperty& q, const Type& sArray) {
         p.SetMaxValue(sArray.NewValue());
         q.SetDefaultValue(t.NewValue());
     }},
};

} // namespace QuorAssets2009::Testing
