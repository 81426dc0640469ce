/*
 * Finds a country row by its two letters with a binary search, so ALL_COUNTRIES must stay
 * ascending by key.
 */
#include "uc/UcCountries.h"

#include <algorithm>

const cou::Country* cou::find(TwoLetters key)
{
    auto end = std::end(ALL_COUNTRIES);
    auto it = std::lower_bound(std::begin(ALL_COUNTRIES), end, key,
                               [](const Country& c, TwoLetters k) { return c.key < k; });
    return (it != end && it->key == key) ? &*it : nullptr;
}
