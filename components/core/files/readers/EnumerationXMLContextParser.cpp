#include "files/readers/AliasBases.h"
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"

#include <QuorAssets/files/readers/EnumerationItemXMLContextParser.h>
#include <QuorAssets/files/readers/EnumerationXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/xml/XMLParser.h>

#include <utility>
#include <vector>

namespace QuorAssets2009
{

const String EnumerationXMLContextParser::sTagName = Tags::kEnumeration;

namespace
{

/// An item that waits for its type: the how-manieth item of the how-manieth "enum" element of its file,
/// both counted from 1, the enumeration that lists it and the type that an item without "type" takes
/// there (null for the enumeration's base). Once an item of an element waits, the items after it do.
struct WaitingItem
{
    std::size_t mElement;
    std::size_t mItem;
    Enumeration* mOwner;
    Type* mCarriedType;
};

/// Lists the item that `reader` has read in `owner`. A nameless item made no asset, and its value is
/// deleted.
void TakeItem(Enumeration& owner, EnumerationItemXMLContextParser& reader)
{
    IAsset* asset = reader.GetAsset();
    // An item that replaces one of the same name is listed all the same: the asset manager owns both.
    if (asset)
        owner.AddItem(asset);
    reader.Reset(asset != nullptr);
}

/// Reads a template file again for its waiting items alone, in document order, and passes over
/// everything else without a word. It stops after the last of them.
class WaitingItemsReader : public PackageXMLContextParser
{
public:
    WaitingItemsReader(TemplateManager* manager, XMLParser* parser, const std::vector<WaitingItem>& items)
        : PackageXMLContextParser(new Impl(manager), Tags::kTemplates, parser), mItems(items)
    {
        mItemReader = AddChildReader<EnumerationItemXMLContextParser>();
    }

    bool OnBeginElement(const char* tag) override
    {
        if (!mInElement && IsTag(tag, Tags::kTemplates))
            return true;
        if (!mInElement && IsTag(tag, Tags::kEnumeration))
        {
            mInElement = true;
            ++mElement;
            mItem = 0;
            return true;
        }
        if (mInElement && IsTag(tag, Tags::kEnumerationItem) && ++mItem == Next().mItem &&
            mElement == Next().mElement)
        {
            // The first waiting item of an element takes up the type that the items before it left.
            if (std::exchange(mElementRead, mElement) != mElement)
            {
                mOwner = Next().mOwner;
                mItemReader->SetType(Next().mCarriedType ? Next().mCarriedType : mOwner->GetBaseType());
            }
            mReading = true;
            return XMLContextParser::OnBeginElement(tag);
        }
        GetParser()->SkipCurrentElementContent();
        return true;
    }

    bool OnEndElement(const char* tag) override
    {
        if (mReading && IsTag(tag, Tags::kEnumerationItem))
        {
            mReading = false;
            TakeItem(*mOwner, *mItemReader);
            return ++mNext < mItems.size();
        }
        // The ends of the elements passed over come too; none of them is an enumeration's.
        if (mInElement && IsTag(tag, Tags::kEnumeration))
            mInElement = false;
        return true;
    }

private:
    const WaitingItem& Next() const { return mItems[mNext]; }

    const std::vector<WaitingItem>& mItems;
    EnumerationItemXMLContextParser* mItemReader = nullptr;
    std::size_t mNext = 0;
    std::size_t mElement = 0;
    std::size_t mItem = 0;
    std::size_t mElementRead = 0;
    Enumeration* mOwner = nullptr;
    bool mInElement = false;
    bool mReading = false;
};

} // namespace

struct EnumerationXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    /// The registry's, or `mRefused`.
    Enumeration* mEnumeration = nullptr;
    std::unique_ptr<Enumeration> mRefused;
    EnumerationItemXMLContextParser* mItemReader = nullptr;
    /// From an "enum" begin tag, refused or not, to its end tag.
    bool mOpen = false;
    /// The items of the open enumeration wait for their types: its base leads to a placeholder, or an item
    /// before did.
    bool mItemsWait = false;
    /// The type that the open enumeration's next item without "type" takes; null for the base.
    Type* mCarriedType = nullptr;
    /// The item being passed over: it waits, or it belongs to a refused enumeration.
    bool mPassingItem = false;

    /// The "enum" elements of the file so far, and the "item" elements of the open one.
    std::size_t mElementCount = 0;
    std::size_t mItemCount = 0;
    std::vector<WaitingItem> mWaitingItems;
    /// Whether the end tag of the last waiting item has been read.
    bool mLastItemEnded = true;
    PendingAlignments mPendingAlignments;
};

EnumerationXMLContextParser::EnumerationXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), sTagName, parent)
{
    AddLabelReaders();
    GetImplAs<Impl>().mItemReader = AddChildReader<EnumerationItemXMLContextParser>();
}

EnumerationXMLContextParser::EnumerationXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), sTagName, parser)
{
    AddLabelReaders();
    GetImplAs<Impl>().mItemReader = AddChildReader<EnumerationItemXMLContextParser>();
}

EnumerationXMLContextParser::~EnumerationXMLContextParser() = default;

bool EnumerationXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    Impl& impl = GetImplAs<Impl>();
    XMLParser& parser = *GetParser();
    if (IsTag(tag, Tags::kEnumerationItem))
    {
        // Nothing inside a refused element reaches the asset manager.
        if (!impl.mEnumeration)
        {
            Report(Messages::kItemInInvalidEnum);
            return false;
        }
        ++impl.mItemCount;
        if (const char* typeName = parser.FindAttribute("type");
            !impl.mItemsWait && !ViewOf(typeName).empty())
        {
            // The item reader finds the same type, which the items after this one without "type" take up.
            Type* type = GetTemplateManager()->ResolveType(typeName, GetUsingPackages());
            impl.mItemsWait = !type || LeadsToPlaceholder(type);
            if (!impl.mItemsWait)
                impl.mCarriedType = type;
        }
        if (!impl.mRefused && !impl.mItemsWait)
            return XMLContextParser::OnBeginElement(tag);
        if (!impl.mRefused)
        {
            impl.mWaitingItems.push_back(
                {impl.mElementCount, impl.mItemCount, impl.mEnumeration, impl.mCarriedType});
            impl.mLastItemEnded = false;
        }
        impl.mPassingItem = true;
        parser.SkipCurrentElementContent();
        return true;
    }
    if (!IsTag(tag, Tags::kEnumeration))
        return XMLContextParser::OnBeginElement(tag);

    if (impl.mOpen)
    {
        Report(Messages::kNestedEnum);
        return false;
    }
    impl.mOpen = true;
    ++impl.mElementCount;
    impl.mItemCount = 0;
    const char* name = parser.FindAttribute("name");
    if (ViewOf(name).empty())
    {
        Report(Messages::kEnumWithoutName);
        return true;
    }
    if (!CheckName(name, Messages::kInvalidEnumName))
        return true;
    const char* typeName = parser.FindAttribute("type");
    if (ViewOf(typeName).empty())
    {
        Report(Messages::kEnumWithoutBase);
        return true;
    }

    Type* base = ResolveBase(*this, typeName, impl.mItemsWait);
    auto enumeration = std::make_unique<Enumeration>(name, base, 1);
    enumeration->SetPackageName(GetPackage());
    enumeration->SetFileName(parser.GetSourceName());
    impl.mItemReader->SetType(base);
    impl.mEnumeration = enumeration.get();
    if (!GetTemplateManager()->AddEnumeration(impl.mEnumeration))
    {
        impl.mRefused = std::move(enumeration);
        return true;
    }
    static_cast<void>(enumeration.release());
    if (impl.mItemsWait)
        impl.mPendingAlignments.Add(impl.mEnumeration);
    return true;
}

bool EnumerationXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    Impl& impl = GetImplAs<Impl>();
    if (IsTag(tag, Tags::kEnumerationItem))
    {
        if (std::exchange(impl.mPassingItem, false))
            impl.mLastItemEnded = true;
        else
            TakeItem(*impl.mEnumeration, *impl.mItemReader);
        return true;
    }
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, impl.mEnumeration, LabelRefusals::kEnumeration);
    return XMLContextParser::OnEndElement(tag);
}

void EnumerationXMLContextParser::FinishFile()
{
    Impl& impl = GetImplAs<Impl>();
    impl.mPendingAlignments.Store();
    // An item whose end was never read would only report the fault that ended the parse once more.
    if (!impl.mLastItemEnded)
        impl.mWaitingItems.pop_back();
    if (!impl.mWaitingItems.empty())
    {
        XMLParser parser(GetParser()->GetErrorListener());
        WaitingItemsReader reader(GetTemplateManager(), &parser, impl.mWaitingItems);
        reader.SetCurrentPackage(impl.mPackage);
        reader.SetUsingPackages(impl.mUsingPackages);
        reader.SetUnknownTypes(impl.mPlaceholders);
        reader.Activate();
        parser.Parse(GetParser()->GetSourceName());
    }
    impl.mWaitingItems.clear();
    impl.mLastItemEnded = true;
    PackageXMLContextParser::FinishFile();
}

Enumeration* EnumerationXMLContextParser::GetEnumeration() const
{
    return GetImplAs<Impl>().mEnumeration;
}

void EnumerationXMLContextParser::Reset(bool)
{
    Impl& impl = GetImplAs<Impl>();
    impl.mEnumeration = nullptr;
    impl.mRefused.reset();
    impl.mOpen = false;
    impl.mItemsWait = false;
    impl.mCarriedType = nullptr;
    impl.mPassingItem = false;
}

} // namespace QuorAssets2009
