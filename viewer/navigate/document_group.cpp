#include "navigate/document_group.h"

#include <algorithm>
#include <cctype>

#include "navigate/link_list.h"
#include "store/containers/mem_writer.h"
#include "store/records/vazazi_file.h"
#include "store/strings/string_pool.h"
#include "store/system/file_name_table.h"
#include "winplat/files.h"
#include "winplat/refusal.h"
#include "winplat/base.h"
#include "winplat/dialogs.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: document group");
constexpr int kDocumentListRecord = 2;
constexpr uint8_t kPackageKind = 1;

// The title of the record file at the path; false when it does not open as one.
bool titleOf(const std::string& path, std::string& title) {
    VazaziFile file;
    if (file.Open(path.c_str(), false) != 1) return false;
    char buffer[256] = {};
    file.GetTitle(buffer);
    file.Close();
    title = buffer;
    return true;
}

bool buildList(const std::vector<std::string>& paths, MemWriter& writer) {
    StringPool folders;
    FileNameTable table(folders);
    table.SetKeepCase(1);
    for (const std::string& path : paths) {
        std::vector<char> bytes(path.begin(), path.end());
        bytes.push_back('\0');
        if (StringList::IsAddFailure(table.AddPath(bytes.data()))) return refuse(false, "a path does not fit: " + path);
    }
    writer.Begin();
    const bool built = table.SaveToDocument(0, &writer) == 1;
    return writer.End() == 0 && built;
}

// A row, titled with the document's title, for each path that opens as a record file.
std::vector<DocumentGroupRow> RowsOf(const std::vector<std::string>& paths) {
    std::vector<DocumentGroupRow> rows;
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string title;
        if (titleOf(paths[i], title)) rows.push_back({title, static_cast<uint16_t>(i)});
    }
    return rows;
}

}  // namespace

bool IsPackagePath(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find_first_of("\\/", dot) != std::string::npos) return false;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "lnp";
}

// The package's list of documents as it names them; false, and told, when it gives none.
bool DocumentGroup::readPackageList(const std::string& path, std::vector<std::string>& paths) {
    VazaziFile package;
    // A file cut short may still open: its index then names records past its end.
    if (package.Open(path.c_str(), false) != 1 || package.CheckIntegrity() != 0) {
        lastOpen_.fault = package.fault();
        package.Close();
        refusePackage(GroupTrouble::PackageUnreadable, "the package does not read");
        return false;
    }
    const LinkListRead read = ReadDocumentLinks(package, paths);
    package.Close();
    if (read == LinkListRead::Damaged) {
        refusePackage(GroupTrouble::DocumentListDamaged, "the package's document list does not read");
        return false;
    }
    const bool named = std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return !p.empty(); });
    if (read == LinkListRead::Absent || !named) {
        refusePackage(GroupTrouble::NoDocumentList, "the package holds no document list");
        return false;
    }
    return true;
}

int DocumentGroup::refusePackage(GroupTrouble trouble, const std::string& why) {
    if (host_.report) host_.report(trouble);
    return refuse(0, why + ": " + lastOpen_.package);
}

int DocumentGroup::OpenPackage(const std::string& path) {
    if (!IsPackagePath(path)) return refuse(0, "not a package: " + path);
    lastOpen_ = {path, RecordFileFault::None, {}};
    std::vector<std::string> listed;
    if (!readPackageList(path, listed)) return 0;
    // The list names its documents as the package's folder holds them, each once: the group holds
    // a document once however often a damaged or hand-made list names it, as adding it does, and
    // so saves the list it opened with.
    std::vector<std::string> paths;
    for (std::string& entry : listed) {
        std::string resolved = ResolveListedPath(entry, path).path;
        const auto same = [&](const std::string& p) { return lstrcmpiA(p.c_str(), resolved.c_str()) == 0; };
        if (std::find_if(paths.begin(), paths.end(), same) == paths.end()) paths.push_back(std::move(resolved));
    }
    const std::vector<DocumentGroupRow> rows = RowsOf(paths);
    for (size_t i = 0; i < paths.size(); ++i) {
        const bool hasRow = std::any_of(rows.begin(), rows.end(), [&](const DocumentGroupRow& r) { return r.entry == i; });
        if (!hasRow && !paths[i].empty()) lastOpen_.missing.push_back(paths[i]);
    }
    // Nothing changes before a document of the package is sure to be there: the group and the
    // document shown before stay.
    if (rows.empty()) return refusePackage(GroupTrouble::NoDocumentOpens, "no document of the package opens");
    std::vector<std::string> keptPaths = paths_;
    std::string keptName = packageName_;
    const bool keptModified = modified_;
    Clear();
    paths_ = std::move(paths);
    packageName_ = path;
    refreshRows();
    modified_ = false;
    for (const DocumentGroupRow& row : rows_) {
        if (!host_.showDocument || !host_.showDocument(paths_[row.entry])) continue;
        if (!lastOpen_.missing.empty() && host_.report) host_.report(GroupTrouble::DocumentsMissing);
        return 1;
    }
    // Each document told why it did not open; the group before comes back.
    Clear();
    paths_ = std::move(keptPaths);
    packageName_ = std::move(keptName);
    if (!paths_.empty()) refreshRows();
    modified_ = keptModified;
    return refuse(0, "no document of the package shows: " + path);
}

int DocumentGroup::AddDocument(const std::string& path, const std::string& current) {
    std::string title;
    if (!titleOf(path, title)) return refuse(0, "not a document: " + path);
    // Paths name files as the system does, without regard to case (package lists keep them
    // lower-cased).
    const auto same = [&](const std::string& p) { return lstrcmpiA(p.c_str(), path.c_str()) == 0; };
    if (std::find_if(paths_.begin(), paths_.end(), same) != paths_.end()) {
        modified_ = true;
        return 1;
    }
    if (host_.showDocument && !host_.showDocument(path)) return refuse(0, "the document does not show: " + path);
    if (paths_.empty()) {
        packageName_.clear();
        if (!current.empty()) paths_.push_back(current);
    }
    paths_.push_back(path);
    refreshRows();
    modified_ = true;
    return 1;
}

int DocumentGroup::RemoveEntry(uint16_t entry) {
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const DocumentGroupRow& r) { return r.entry == entry; });
    if (at == rows_.end()) return refuse(0, "no such row");
    const auto place = static_cast<size_t>(at - rows_.begin());
    paths_.erase(paths_.begin() + entry);
    if (paths_.size() == 1) {
        const std::string last = paths_[0];
        Clear();
        if (host_.showDocument) host_.showDocument(last);
        return 1;
    }
    refreshRows();
    modified_ = true;
    if (rows_.empty()) return 0;
    const DocumentGroupRow& next = rows_[std::min(place, rows_.size() - 1)];
    if (host_.showDocument) host_.showDocument(paths_[next.entry]);
    return 1;
}

bool DocumentGroup::writePackage(const std::string& target) {
    MemWriter list;
    if (!buildList(paths_, list)) return refuse(false, "no memory for the document list");
    const std::string temporary = target + ".new";
    // A package saved over keeps its title: it is the package's, not made from its file name.
    std::string title;
    const bool titled = titleOf(target, title);
    VazaziFile package;
    bool written = package.Create(temporary.c_str(), kPackageKind) == 0 &&
                   (!titled || package.SetTitle(title.c_str()) != 0) &&
                   package.WriteRecordByType(kDocumentListRecord, 0, list) == 1;
    package.Close();
    written = written && MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!written) DeleteFileA(temporary.c_str());
    return written ? true : refuse(false, "the package was not written: " + target);
}

bool DocumentGroup::SavePackage() {
    if (paths_.empty()) return false;
    std::string name = packageName_;
    if (name.empty() && (!host_.choosePackageName || !host_.choosePackageName(name))) return false;
    if (!writePackage(name)) {
        if (host_.report) host_.report(GroupTrouble::NotSaved);
        return false;
    }
    packageName_ = name;
    modified_ = false;
    return true;
}

int DocumentGroup::QuerySave() {
    if (paths_.empty() || !modified_ || !host_.askSave) return 0;
    const int answer = host_.askSave();
    if (answer == IDYES && !SavePackage()) return IDCANCEL;
    return answer;
}

void DocumentGroup::Clear() {
    if (!paths_.empty()) pane_.Close();
    paths_.clear();
    rows_.clear();
    packageName_.clear();
    modified_ = false;
}

void DocumentGroup::refreshRows() {
    rows_ = RowsOf(paths_);
    pane_.SetRows(rows_);
}

}  // namespace lect32
