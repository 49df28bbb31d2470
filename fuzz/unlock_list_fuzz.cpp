// The stored unlock list: any text reads as positions, and what is saved back is canonical.
#include <set>
#include <vector>

#include "core/unlock_list.h"
#include "fuzz_support.h"
#include "platform/store/prefs.h"

namespace {
struct Item {
    bool locked = true;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plumage;
    const std::string text = fuzz::Text(data, size);
    const std::vector<int> positions = UnlockList::Parse(text);
    for (int p : positions)
        if (p < 0) fuzz::Fault("a negative position " + std::to_string(p));

    // Through the preferences (in memory) into a category of 64 items and back.
    Prefs::DeleteAll();
    // The raw text is stored, not the parsed positions, so Load has to cope with the same input as
    // Parse.
    Prefs::SetString(UnlockList::KeyFor("fuzz"), text);
    std::vector<Item> items(64);
    UnlockList::Load("fuzz", items, &Item::locked);
    std::set<int> expected;
    // Positions without an item are left out and repeats fold together: 3, 3, 70 leaves only 3.
    for (int p : positions)
        if (p < 64) expected.insert(p);
    std::vector<bool> flags(64);
    for (size_t i = 0; i < items.size(); ++i) {
        // The flags mean unlocked, the reverse of the item's field.
        flags[i] = !items[i].locked;
        if (flags[i] != (expected.count(int(i)) > 0))
            fuzz::Fault("position " + std::to_string(i) + " read wrong");
    }
    UnlockList::Save("fuzz", items, &Item::locked);
    const std::string stored = Prefs::GetString(UnlockList::KeyFor("fuzz"));
    if (stored != UnlockList::Format(flags)) fuzz::Fault("saved list is not canonical: " + stored);
    const std::vector<int> again = UnlockList::Parse(stored);
    // The set alone would hide repeats, so the sizes are compared too: 3, 3 gives the set {3} but
    // a size of 2.
    if (std::set<int>(again.begin(), again.end()) != expected || again.size() != expected.size())
        fuzz::Fault("the saved list reads back different: " + stored);
    return 0;
}
