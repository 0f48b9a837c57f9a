/*
 * Two array-backed stores: a list of reals ordered as orderMode says, and a map from integer keys
 * to reals held as two parallel arrays. An insertion asks InsertPosition for the index, shifts the
 * tail up by one slot and writes there, which keeps the used slots sorted for the searches. Just
 * the first count slots mean anything; the rest is spare room. Text lines enter the keyed store
 * through AddParameterFromText.
 */
#include "Qellukuvektori.h"

#include "TextParsing.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>

Qellukuvektori::Qellukuvektori(int capacity, int growthStep)
    : values(static_cast<std::size_t>(capacity > 0 ? capacity : 0), 0.0)
    , capacity_(capacity)
    , growthStep_(growthStep)
{
}

// The scan may stop at the first value beyond the new one because the used slots are sorted
// already: with 1, 3, 5 ascending, 4 gives index 2 and 3 gives -1. Changing orderMode does not
// re-sort a filled list.
int Qellukuvektori::InsertPosition(double value) const
{
    switch (orderMode) {
    case 0:
        return count;
    case 1:
    case 2:
        for (int i = 0; i < count; ++i) {
            double v = values[static_cast<std::size_t>(i)];
            if (v == value)
                return -1;
            if (orderMode == 1 ? v > value : v < value)
                return i;
        }
        return count;
    default:
        return -1;
    }
}

int Qellukuvektori::Add(double value)
{
    if (capacity_ <= 0)
        return -1;
    // Grows while one slot is still free, so a spare one remains after the insertion: with
    // capacity 4 and step 2, the fourth value (count 3) raises the capacity to 6. This comes
    // before the refusal, so a refused value can enlarge the list too.
    if (count > capacity_ - 2) {
        capacity_ += growthStep_ > 0 ? growthStep_ : 1;
        values.resize(static_cast<std::size_t>(capacity_), 0.0);
    }
    int pos = InsertPosition(value);
    if (pos < 0)
        return -1;
    for (int k = count; k > pos; --k)
        values[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k - 1)];
    values[static_cast<std::size_t>(pos)] = value;
    ++count;
    return pos;
}

int Qellukuvektori::Clear()
{
    std::fill(values.begin(), values.end(), 0.0);
    count = 0;
    return 0;
}

// When fewer than n values lie in the range, out keeps its old content, so compare the result with
// n before using it.
int Qellukuvektori::CountInRange(double low, double high, int n, double* out) const
{
    int found = 0;
    for (int i = 0; i < count; ++i) {
        double v = values[static_cast<std::size_t>(i)];
        if (v >= low && v <= high) {
            ++found;
            if (n > 0 && out && found == n)
                *out = v;
        }
    }
    return found;
}

Qellukuparivektori::Qellukuparivektori(int capacity, int growthStep)
    : values(static_cast<std::size_t>(capacity > 0 ? capacity : 0), 0.0)
    , keys(static_cast<std::size_t>(capacity > 0 ? capacity : 0), 0)
    , capacity_(capacity)
    , growthStep_(growthStep)
{
}

// The bisection needs the first count keys ascending; keys is public, so code writing to it
// directly must keep that order.
int Qellukuparivektori::Find(int key) const
{
    auto first = keys.begin(), last = keys.begin() + count;
    auto it = std::lower_bound(first, last, key);
    if (it == last || *it != key)
        return -1;
    return static_cast<int>(it - first);
}

int Qellukuparivektori::InsertPosition(int key) const
{
    auto first = keys.begin(), last = keys.begin() + count;
    auto it = std::lower_bound(first, last, key);
    if (it != last && *it == key)
        return -1;
    return static_cast<int>(it - first);
}

int Qellukuparivektori::Add(int key, double value)
{
    if (capacity_ <= 0)
        return -1;
    int pos = InsertPosition(key);
    if (pos < 0)
        return -1;
    if (count > capacity_ - 2) {
        capacity_ += growthStep_ > 0 ? growthStep_ : 1;
        values.resize(static_cast<std::size_t>(capacity_), 0.0);
        keys.resize(static_cast<std::size_t>(capacity_), 0);
    }
    // Works from the end downwards, since the other direction would overwrite entries not yet
    // moved; both arrays move together to keep each key beside its value.
    for (int k = count; k > pos; --k) {
        values[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k - 1)];
        keys[static_cast<std::size_t>(k)] = keys[static_cast<std::size_t>(k - 1)];
    }
    values[static_cast<std::size_t>(pos)] = value;
    keys[static_cast<std::size_t>(pos)] = key;
    ++count;
    return pos;
}

bool Qellukuparivektori::Get(int key, double& value) const
{
    int i = Find(key);
    value = i < 0 ? 0.0 : values[static_cast<std::size_t>(i)];
    return i >= 0;
}

void Qellukuparivektori::Set(int key, double value)
{
    int i = Find(key);
    if (i >= 0)
        values[static_cast<std::size_t>(i)] = value;
}

void Qellukuparivektori::SetOrAdd(int key, double value)
{
    int i = Find(key);
    if (i >= 0)
        values[static_cast<std::size_t>(i)] = value;
    else
        Add(key, value);
}

// Halves go up: 2.5 gives 3 and -2.5 gives -2. The rounded value must fit an int.
int Qellukuparivektori::GetRounded(int key) const
{
    double v = 0.0;
    if (!Get(key, v))
        return 0;
    return static_cast<int>(std::floor(v + 0.5));
}

int Qellukuparivektori::FormatEntry(int index, std::string& out) const
{
    if (index < 0 || index >= count)
        return 0;
    out = std::to_string(keys[static_cast<std::size_t>(index)]) + ";" +
          num::exactFixed(values[static_cast<std::size_t>(index)], 3);
    return 0;
}

int Qellukuparivektori::Clear()
{
    count = 0;
    return 0;
}

int ParseParameterText(const std::string& line, int& key, double& value)
{
    static const int order[] = {2, FieldInt, FieldReal};
    if (line.empty())
        return -1;  // a blank line never makes a setting
    std::vector<double> reals(1, 0.0);
    std::vector<int> ints(1, 0);
    int rc = SplitFields(';', line, order, nullptr, &reals, &ints, 0);
    if (rc == 0) {
        key = ints[0];
        value = reals[0];
    }
    return rc;
}

// A result of 1 says that the line parsed, not that the store changed: mode 1 returns it for a key
// already present too.
int AddParameterFromText(Qellukuparivektori& store, const std::string& line, int mode)
{
    int key = 0;
    double value = 0.0;
    int rc = ParseParameterText(line, key, value);
    if (rc != 0)
        return rc;
    if (mode == 1)
        store.Add(key, value);
    else if (mode == 2)
        store.SetOrAdd(key, value);
    return 1;
}
