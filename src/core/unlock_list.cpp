/*
 * Converts unlock flags to and from comma-separated text in the preferences. The typed Load and
 * Save templates in the header build on LoadPositions and SavePositions.
 */
#include "core/unlock_list.h"

#include <charconv>

#include "platform/store/prefs.h"

namespace plumage::UnlockList {

std::string KeyFor(const std::string& assetName) { return assetName + "Unlocked"; }

std::string Format(const std::vector<bool>& unlocked) {
    std::string s;
    for (size_t i = 0; i < unlocked.size(); ++i)
        if (unlocked[i]) s += std::to_string(i) + ",";
    return s;
}

// Anything but a digit separates, so "0,2,5," gives 0, 2, 5 and an empty text gives no positions.
// Order and duplicates are kept; range checks against the item list are left to Load.
std::vector<int> Parse(const std::string& text) {
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        int value = 0;
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + i, value);
        if (ec == std::errc() && ptr == text.data() + i) out.push_back(value);
    }
    return out;
}

// False means no key was stored and leaves `positions` untouched; a stored empty list returns
// true.
bool LoadPositions(const std::string& assetName, std::vector<int>& positions) {
    const std::string key = KeyFor(assetName);
    if (!Prefs::HasKey(key)) return false;
    positions = Parse(Prefs::GetString(key, ""));
    return true;
}

void SavePositions(const std::string& assetName, const std::vector<bool>& unlocked) {
    Prefs::SetString(KeyFor(assetName), Format(unlocked));
    Prefs::Save();
}

}  // namespace plumage::UnlockList
