// Letter case folded as file systems that ignore it fold it: ASCII and beyond, so that the copy
// workers know two names to be one file on such a disk.

#include "core/case_fold.h"

#include <gtest/gtest.h>

namespace dorvalin::testing {
namespace {

struct FoldCase {
  const char* a;
  const char* b;
  bool same;
};

TEST(CaseFolded, NamesOneFileWhereLetterCaseIsIgnored) {
  for (const FoldCase& c : {FoldCase{"d/Photo.JPG", "d/photo.jpg", true},
                            FoldCase{"\xc3\x84pfel.txt", "\xc3\xa4pfel.txt", true},  // Äpfel, äpfel
                            FoldCase{"\xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91",
                                     "\xcf\x83\xce\xbf\xcf\x86\xce\xb9\xce\xb1", true},  // ΣΟΦΙΑ
                            FoldCase{"\xc3\x84pfel.txt", "Apfel.txt", false},
                            FoldCase{"a.txt", "a.txt.Dorvalin1", false}}) {
    EXPECT_EQ(CaseFolded(c.a) == CaseFolded(c.b), c.same) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace dorvalin::testing
