/*
 * Keeps up to Capacity elements in an inline std::array with a count, and the live elements are
 * always items[0, count). Mutators check for room or a valid index and refuse rather than grow.
 * operator[], front and back do no checking, so callers keep indexes below size(). Copies carry
 * only the live prefix.
 */
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>

// A sequence whose storage lives inside the object: copying, inserting and erasing never touch
// the heap, so melodies can be built, copied and handed around on the audio thread. An
// operation that would exceed the capacity leaves the list unchanged and returns false.
template <typename T, int Capacity>
class FixedList
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    FixedList() = default;

    // push_back's false is ignored here, so items past Capacity are dropped: a list of capacity 2
    // built from {1, 2, 3} holds 1, 2.
    FixedList (std::initializer_list<T> init)
    {
        for (const auto& item : init)
            push_back (item);
    }

    FixedList (const FixedList& other) { copyFrom (other); }

    FixedList& operator= (const FixedList& other)
    {
        if (this != &other)
            copyFrom (other);
        return *this;
    }

    static constexpr int capacity() { return Capacity; }
    int size() const { return count; }
    bool empty() const { return count == 0; }
    bool full() const { return count == Capacity; }

    T& operator[] (int index) { return items[(size_t) index]; }
    const T& operator[] (int index) const { return items[(size_t) index]; }
    T& front() { return items[0]; }
    const T& front() const { return items[0]; }
    T& back() { return items[(size_t) count - 1]; }
    const T& back() const { return items[(size_t) count - 1]; }

    iterator begin() { return items.data(); }
    iterator end() { return items.data() + count; }
    const_iterator begin() const { return items.data(); }
    const_iterator end() const { return items.data() + count; }

    void clear() { count = 0; }

    bool push_back (const T& item)
    {
        if (full())
            return false;
        items[(size_t) count++] = item;
        return true;
    }

    void pop_back()
    {
        if (count > 0)
            --count;
    }

    // index == size() appends.
    bool insert (int index, const T& item)
    {
        if (full() || index < 0 || index > count)
            return false;
        // Moves [index, count) one slot right, starting from the back so nothing is overwritten
        // before it moves; the full() check keeps end() + 1 inside the array. Inserting 9 at 1
        // into 4, 5, 6 gives 4, 9, 5, 6.
        std::copy_backward (begin() + index, end(), end() + 1);
        items[(size_t) index] = item;
        ++count;
        return true;
    }

    void erase (int index)
    {
        if (index < 0 || index >= count)
            return;
        // Moves the tail left over the erased slot, so erasing index 0 of 4, 5, 6 gives 5, 6; the
        // old last slot keeps a copy outside the live range.
        std::copy (begin() + index + 1, end(), begin() + index);
        --count;
    }

    friend bool operator== (const FixedList& a, const FixedList& b)
    {
        // Only live elements take part, so lists of different sizes are unequal and slots past
        // count never matter.
        return std::equal (a.begin(), a.end(), b.begin(), b.end());
    }

private:
    void copyFrom (const FixedList& other)
    {
        // Slots past other's count keep what this list held before; setting count puts them out of
        // reach.
        std::copy (other.begin(), other.end(), begin());
        count = other.count;
    }

    // Value-initialised, so T must be default-constructible as well as copy-assignable.
    std::array<T, Capacity> items {};
    int count = 0;
};
