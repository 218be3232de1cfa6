#pragma once
// What a run works on: the ten action kinds, the current-job interface through which the engine
// reads the pair in hand.

#include <string>

namespace dorvalin {

// Action indices as stored with each pair; the list order is fixed and not sorted.
enum ActionKind : int {
  kPublish = 0,
  kUpdate = 1,
  kSync = 2,
  kRefresh = 3,
  kCopy = 4,
  kCopyReplace = 5,
  kMove = 6,
  kMoveReplace = 7,
  kRename = 8,
  kDelete = 9,
};
constexpr int kActionCount = 10;
// Passed to DoAction to mean "the action of the current pair".
constexpr int kCurrentAction = -1;

// Returns the action's name as the action list shows it ("Publish" ... "Delete"), or "" when
// `index` is outside 0..9.
const char* ActionName(int index);

// Returns the index of the action called `name` (case-insensitive), or -1.
int ActionIndexOf(const std::string& name);

// The pair in hand, read-only. Every read returns the value at that moment, so a change made by
// the user during a yield (another action chosen, a box ticked) takes effect at the next read.
class CurrentJob {
 public:
  virtual ~CurrentJob() = default;
  virtual std::string Source() const = 0;
  virtual std::string Target() const = 0;
  virtual std::string Exclude() const = 0;
  virtual std::string Description() const = 0;
  virtual int Action() const = 0;
  virtual bool UpdateByDate() const = 0;
  virtual bool ReadOnly() const = 0;
  virtual bool NoDateCompare() const = 0;
};

}  // namespace dorvalin
