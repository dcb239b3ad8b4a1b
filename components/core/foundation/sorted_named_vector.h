#pragma once

#include "foundation/sorted_vector.h"

namespace QuorAssets2009
{

/// Pointers to objects, in the order of a text key that each object compares itself with through its
/// `operator<(const char*)` and `operator>(const char*)`. It owns nothing: removing or replacing a pointer
/// leaves the object alive. The caller passes the object's own key when adding it.
template <class T>
class sorted_named_vector : public sorted_storage<T*>
{
public:
    using sorted_storage<T*>::sorted_storage;

    /// Of several equal keys, `index` is the first.
    bool find(const char* key, std::size_t& index) const
    {
        const auto isBefore = [key](const T* item) { return *item < key; };
        if (!this->search([key](const T* item) { return *item > key; }, isBefore, index))
            return false;
        while (this->mAllowDuplicates && index > 0 && !isBefore(this->mItems[index - 1]))
            --index;
        return true;
    }

    T* get(const char* key) const
    {
        std::size_t index = 0;
        return find(key, index) ? this->mItems[index] : nullptr;
    }

    bool contains(const char* key) const
    {
        std::size_t index = 0;
        return find(key, index);
    }

    /// False when `item` replaced the element with that key.
    bool add(const char* key, T* item, std::size_t& index)
    {
        const bool found = find(key, index);
        return this->store(found, item, index);
    }

    /// False, and nothing changes, when the key is taken.
    bool add_unique(const char* key, T* item, std::size_t& index)
    {
        return !find(key, index) && this->store(false, item, index);
    }

    bool remove(const char* key)
    {
        std::size_t index = 0;
        if (!find(key, index))
            return false;
        this->erase(index);
        return true;
    }

    /// Takes out this very object, even if it was renamed after it was added.
    bool remove_item(const T* item)
    {
        bool removed = false;
        for (std::size_t index = 0; index < this->mItems.size();)
            if (this->mItems[index] == item)
            {
                this->erase(index);
                removed = true;
            }
            else
                ++index;
        return removed;
    }

    /// The same for an object whose key is `key`: found by its key at once, unless a rename since it was
    /// added left it where the key does not lead; then searched for.
    bool remove_item(const T* item, const char* key)
    {
        std::size_t index = 0;
        if (find(key, index))
            for (; index < this->mItems.size() && !(*this->mItems[index] > key); ++index)
                if (this->mItems[index] == item)
                {
                    this->erase(index);
                    return true;
                }
        return remove_item(item);
    }

    /// The same for an object that is being destroyed and was added under `key`: it is never asked for its
    /// key, and stands where `key` would.
    bool remove_gone(const T* item, const char* key)
    {
        const auto isBefore = [item, key](const T* listed) { return listed != item && *listed < key; };
        const auto isAfter = [item, key](const T* listed) { return listed != item && *listed > key; };
        std::size_t index = 0;
        if (this->search(isAfter, isBefore, index))
        {
            while (index > 0 && !isBefore(this->mItems[index - 1]))
                --index;
            for (; index < this->mItems.size() && !isAfter(this->mItems[index]); ++index)
                if (this->mItems[index] == item)
                {
                    this->erase(index);
                    return true;
                }
        }
        return remove_item(item);
    }
};

} // namespace QuorAssets2009
