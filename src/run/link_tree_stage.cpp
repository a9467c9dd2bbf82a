#include "run/link_tree_stage.h"

#include <string>
#include <string_view>
#include <vector>

#include "config/work_files.h"
#include "host/dos_path.h"
#include "text/printable_text.h"

namespace listora {
namespace {

// How many of a kind a line names before it says there are more.
constexpr size_t kNamedOnALine = 10;

// The program's own files that a run writes and never reads, in the current folder, which a
// run without the debug log or in FTP mode also leaves from earlier runs. Those it reads (its
// settings, its work files) were kept as they were opened.
constexpr std::string_view kWrittenFiles[] = {kDebugLogFile, kSideFile};

// "C:\PCB\FILES\GONE.ZIP (/srv/bbs/c/PCB/FILES/GONE.ZIP)", shown as standard error shows each.
std::string DosAndHost(std::string_view dos_path, std::string_view host_path) {
  return PrintableDosText(dos_path) + " (" + PrintableHostText(host_path) + ")";
}

// The linked files of one kind that get no link, each as the operator is shown it.
struct Named {
  size_t count = 0;
  std::vector<std::string> first;

  void Add(std::string shown) {
    if (count++ < kNamedOnALine) first.push_back(std::move(shown));
  }
  // ": A, B, ..." after a line's words.
  std::string List() const {
    std::string list = ": ";
    for (size_t i = 0; i < first.size(); ++i) list += (i == 0 ? "" : ", ") + first[i];
    if (count > first.size()) list += ", ...";
    return list;
  }
};

Named NamedFrom(const std::vector<std::string>& host_paths) {
  Named named;
  for (const std::string& path : host_paths) named.Add(PrintableHostText(path));
  return named;
}

// "1 linked file is ", "3 linked files are ".
std::string Files(size_t count, std::string_view one, std::string_view more) {
  return std::to_string(count) + (count == 1 ? " linked file " : " linked files ") +
         std::string(count == 1 ? one : more) + " ";
}

// The links the linked files call for, and those of them that get none: not on disk, a file
// the run reads, or a link path that can be no path of the host.
struct PlannedTree {
  LinkTreePlan plan;
  Named missing;
  Named read_by_the_run;
  Named unfit;
};

PlannedTree PlanTree(FileSystem& fs, const LinkedFiles& linked) {
  PlannedTree planned;
  planned.plan.Reserve(linked.size());
  LinkTarget target;
  std::string tree_path;
  for (size_t file = 0; file < linked.size(); ++file) {
    const LinkedFiles::Record& record = linked.RecordOf(file);
    const std::string_view name = linked.NameOf(file);
    const auto dos_path = [&] { return record.directory + std::string(name); };
    fs.FindLinkTarget(record.directory, name, target);
    if (target.kind == LinkTarget::Kind::kMissing) {
      planned.missing.Add(DosAndHost(dos_path(), target.shown));
      continue;
    }
    if (target.kind == LinkTarget::Kind::kRunsOwn) {
      planned.read_by_the_run.Add(DosAndHost(dos_path(), target.shown));
      continue;
    }
    tree_path.assign(record.link_path);
    tree_path.append(name);
    if (planned.plan.Add(tree_path, target.folder, target.name, static_cast<uint32_t>(file)) ==
        LinkTreePlan::Addition::kUnfit) {
      planned.unfit.Add(PrintableDosText(dos_path()) + " (" + PrintableDosText(tree_path) + ")");
    }
  }
  return planned;
}

// One line on standard error for each kind of linked file that gets no link.
void TellUnlinked(const PlannedTree& planned, const Named& clashing, Diagnostics& diagnostics) {
  if (planned.missing.count > 0) {
    diagnostics.Tell(Files(planned.missing.count, "is", "are") + "not on disk" +
                     planned.missing.List());
  }
  if (planned.read_by_the_run.count > 0) {
    diagnostics.Tell(Files(planned.read_by_the_run.count, "is a file the run reads and gets",
                           "are files the run reads and get") +
                     "no link in the tree" + planned.read_by_the_run.List());
  }
  if (planned.unfit.count > 0) {
    diagnostics.Tell(Files(planned.unfit.count, "gets", "get") +
                     "no link in the tree, as a piece of the link path can be no name of a "
                     "folder or file (\".\", \"..\")" +
                     planned.unfit.List());
  }
  if (clashing.count > 0) {
    diagnostics.Tell(Files(clashing.count, "gets", "get") +
                     "no link in the tree, as other files' links or folders have the same link "
                     "path" +
                     clashing.List());
  }
}

// The lines of what the update found in the tree that is not the run's; false when something
// stands where the tree needs a folder or a link of its own.
bool TellForeignEntries(const LinkTreeReport& report, Diagnostics& diagnostics) {
  if (!report.foreign.empty()) {
    const Named foreign = NamedFrom(report.foreign);
    diagnostics.Tell("warning: " + std::to_string(foreign.count) +
                     (foreign.count == 1 ? " entry of the link tree is not the run's and stays"
                                         : " entries of the link tree are not the run's and stay") +
                     foreign.List());
  }
  if (report.in_the_way.empty()) return true;
  const Named in_the_way = NamedFrom(report.in_the_way);
  diagnostics.Tell(std::to_string(in_the_way.count) +
                   (in_the_way.count == 1 ? " entry stands" : " entries stand") +
                   " where the link tree needs a folder or a link of its own, so no link is "
                   "made at or below it" +
                   in_the_way.List());
  return false;
}

}  // namespace

bool RunLinkTreeStage(FileSystem& fs, const Settings& settings, const LinkedFiles& linked,
                      Diagnostics& diagnostics) {
  for (const std::string_view own : kWrittenFiles) fs.NoteFileRead(own);
  PlannedTree planned = PlanTree(fs, linked);
  Named clashing;
  for (const uint32_t file : planned.plan.Settle()) {
    clashing.Add(
        PrintableDosText(linked.RecordOf(file).directory + std::string(linked.NameOf(file))));
  }
  const LinkTreeReport report = fs.UpdateLinkTree(settings.HtmlDir, planned.plan);
  TellUnlinked(planned, clashing, diagnostics);
  return TellForeignEntries(report, diagnostics);
}

}  // namespace listora
