#pragma once
#include <string>
#include <vector>

namespace plumage {

// The one stored form of "which positions of a data asset are unlocked":
// key = asset name + "Unlocked", value = each unlocked position followed by ",".
namespace UnlockList {

std::string KeyFor(const std::string& assetName);
// "0,2,5," for the unlocked flags given (true = unlocked).
std::string Format(const std::vector<bool>& unlocked);
// Every maximal run of digits, as positions; runs too long for a position are dropped.
std::vector<int> Parse(const std::string& text);

// Clears `Item::*lockFlag` of every stored position; stops when there is no key.
template <typename Item>
void Load(const std::string& assetName, std::vector<Item>& items, bool Item::*lockFlag);
// Stores the positions whose flag is clear, then saves the preferences.
template <typename Item>
void Save(const std::string& assetName, const std::vector<Item>& items, bool Item::*lockFlag);

// Untyped core of the two above.
bool LoadPositions(const std::string& assetName, std::vector<int>& positions);
void SavePositions(const std::string& assetName, const std::vector<bool>& unlocked);

template <typename Item>
void Load(const std::string& assetName, std::vector<Item>& items, bool Item::*lockFlag) {
    std::vector<int> positions;
    if (!LoadPositions(assetName, positions)) return;
    for (int p : positions)
        if (p >= 0 && p < static_cast<int>(items.size())) items[static_cast<size_t>(p)].*lockFlag = false;
}

template <typename Item>
void Save(const std::string& assetName, const std::vector<Item>& items, bool Item::*lockFlag) {
    std::vector<bool> unlocked;
    unlocked.reserve(items.size());
    for (const Item& i : items) unlocked.push_back(!(i.*lockFlag));
    SavePositions(assetName, unlocked);
}

}  // namespace UnlockList
}  // namespace plumage
