// Preloaded into the game by the locale test: the process takes the locale of its environment before
// the game's own code runs, as a toolkit or a phone's runtime would set it, and says which it took.
#include <clocale>
#include <cstdio>
#include <locale>

namespace {

__attribute__((constructor)) void AdoptLocale() {
    const char* name = std::setlocale(LC_ALL, "");
    try {
        std::locale::global(std::locale(""));
    } catch (const std::exception&) {
    }
    std::fprintf(stderr, "adopt_locale: %s\n", name ? name : "(none)");
}

}  // namespace
