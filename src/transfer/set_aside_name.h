#pragma once
// The set-aside name: "name.Dorvalin"+n beside a target, where the copier keeps the old content
// of a longer target until the new one is whole. Made and recognised here and nowhere else.

#include <string>

namespace dorvalin {

// "name.Dorvalin"+n beside `target`. A name near the limit leaves no room for the suffix: it is
// cut short, never inside a UTF-8 sequence.
std::string SetAsideCandidate(const std::string& target, unsigned n);

// The set-aside name of a longer target: target + ".Dorvalin" + the smallest free n >= 1.
std::string SetAsideName(const std::string& target);

// Returns whether `path` is a set-aside file of ours ("name.Dorvalin"+n, cut short for a name
// near the limit) that a killed run left: our mark says so. A user's file of such a name is
// an ordinary file.
bool IsSetAsideFile(const std::string& path);

}  // namespace dorvalin
