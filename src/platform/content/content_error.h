#pragma once
#include <stdexcept>
#include <string>

namespace plumage {

// Bad content: names the file, the place in it and what is wrong.
class ContentError : public std::runtime_error {
   public:
    ContentError(std::string file, std::string place, std::string problem)
        : std::runtime_error(Compose(file, place, problem)),
          file(std::move(file)),
          place(std::move(place)),
          problem(std::move(problem)) {}

    std::string file, place, problem;

   private:
    static std::string Compose(const std::string& f, const std::string& p, const std::string& what) {
        std::string s = f.empty() ? std::string("(content)") : f;
        if (!p.empty()) s += ": at " + p;
        return s + ": " + what;
    }
};

}  // namespace plumage
