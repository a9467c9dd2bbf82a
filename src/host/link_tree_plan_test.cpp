#include "host/link_tree_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace listora {
namespace {

using Addition = LinkTreePlan::Addition;

// Every link of the plan by the path of its folder and its name, with its target.
std::vector<std::string> Walk(const LinkTreePlan& plan, uint32_t folder = 0,
                              const std::string& path = "") {
  std::vector<std::string> walked;
  const auto [first, last] = plan.LinksIn(folder);
  for (const TreeLink* link = first; link != last; ++link) {
    walked.push_back(path + link->name + " -> " + plan.TargetOf(*link));
  }
  for (const uint32_t below : plan.FoldersIn(folder)) {
    const std::vector<std::string> inner =
        Walk(plan, below, path + plan.folders()[below].name + "/");
    walked.insert(walked.end(), inner.begin(), inner.end());
  }
  return walked;
}

TEST(LinkTreePlanTest, TakesTheHrefsPiecesAsFoldersAndName) {
  LinkTreePlan plan;
  EXPECT_EQ(plan.Add("C/FILES/UTIL/B.ZIP", "/srv/c/FILES/UTIL", "B.ZIP", 0), Addition::kAdded);
  EXPECT_EQ(plan.Add("C/FILES/UTIL/#1WOLF.ARJ", "/srv/c/FILES/UTIL", "#1wolf.arj", 1),
            Addition::kAdded);
  // Empty pieces are dropped, as web servers drop them.
  EXPECT_EQ(plan.Add("C//FILES/A.ZIP", "/srv/c/FILES", "A.ZIP", 2), Addition::kAdded);
  EXPECT_EQ(plan.Add("C/FILES/\x8F.ZIP", "/srv/c/FILES", "\x8F.ZIP", 3), Addition::kAdded);
  EXPECT_EQ(plan.Add("D/.HIDDEN", "/srv/d", ".HIDDEN", 4), Addition::kAdded);
  EXPECT_TRUE(plan.Settle().empty());
  EXPECT_EQ(Walk(plan), (std::vector<std::string>{
                            "C/FILES/A.ZIP -> /srv/c/FILES/A.ZIP",
                            "C/FILES/\x8F.ZIP -> /srv/c/FILES/\x8F.ZIP",
                            "C/FILES/UTIL/#1WOLF.ARJ -> /srv/c/FILES/UTIL/#1wolf.arj",
                            "C/FILES/UTIL/B.ZIP -> /srv/c/FILES/UTIL/B.ZIP",
                            "D/.HIDDEN -> /srv/d/.HIDDEN",
                        }));
}

// A browser takes "." and ".." out of an href before it asks, so no request reaches a link at
// such a piece; the host holds no longer name, and none with a NUL.
TEST(LinkTreePlanTest, RefusesPathsTheHostCannotHoldAsNames) {
  const std::string cases[] = {
      "C/../X.ZIP",
      "./X.ZIP",
      "C/./X.ZIP",
      "C/..",
      "C/X/",
      "",
      "/",
      "C/" + std::string(256, 'A'),
      std::string("C/X\0Y", 5),
  };
  for (const std::string& path : cases) {
    LinkTreePlan plan;
    EXPECT_EQ(plan.Add(path, "/srv", "X", 0), Addition::kUnfit) << path;
  }
  LinkTreePlan plan;
  EXPECT_EQ(plan.Add("C/" + std::string(255, 'A'), "/srv", "X", 0), Addition::kAdded);
  EXPECT_EQ(plan.Add("..X/...", "/srv", "X", 1), Addition::kAdded);
}

TEST(LinkTreePlanTest, TakesOutLinksThatCannotStandTogether) {
  LinkTreePlan plan;
  // The same link twice, from two path records: kept once.
  plan.Add("C/FILES/A.ZIP", "/srv/c/FILES", "A.ZIP", 0);
  plan.Add("C/FILES//A.ZIP", "/srv/c/FILES", "A.ZIP", 1);
  // One place, two files ("C:FILES\" and "C:\FILES\" both give "C/FILES/"): neither is right.
  plan.Add("C/FILES/B.ZIP", "/srv/c/FILES", "B.ZIP", 2);
  plan.Add("C/FILES/B.ZIP", "/home/FILES", "B.ZIP", 3);
  // A link where a folder of other links must stand.
  plan.Add("C/FILES", "/srv/c", "FILES", 4);
  plan.Add("C/Z.ZIP", "/srv/c", "Z.ZIP", 5);
  EXPECT_EQ(plan.Settle(), (std::vector<uint32_t>{2, 3, 4}));
  EXPECT_EQ(Walk(plan), (std::vector<std::string>{"C/Z.ZIP -> /srv/c/Z.ZIP",
                                                  "C/FILES/A.ZIP -> /srv/c/FILES/A.ZIP"}));
}

}  // namespace
}  // namespace listora
