// The document group: documents opened together, from a package file (".lnp", a record file whose
// record type 2 lists their paths as a document's linked-document list does) or gathered by
// adding documents to the one open. The group's list pane shows a row per document that opens,
// titled with the document's title; choosing a row shows that document.
//
// The group is a model: what it shows, asks and lists goes through DocumentGroupHost and
// DocumentGroupPaneLink, so that it runs without windows.
#ifndef LECT32_NAVIGATE_DOCUMENT_GROUP_H
#define LECT32_NAVIGATE_DOCUMENT_GROUP_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/records/vazazi_file.h"

namespace lect32 {

struct DocumentGroupRow {
    std::string title;
    uint16_t entry = 0;  // index into the group's list
    bool operator==(const DocumentGroupRow&) const = default;
};

// What the group asks of its list pane.
class DocumentGroupPaneLink {
public:
    virtual ~DocumentGroupPaneLink() = default;
    // The rows to show, in list order (made and docked on the first call).
    virtual void SetRows(const std::vector<DocumentGroupRow>& rows) = 0;
    // The group ended: the rows go and the pane leaves the dock.
    virtual void Close() = 0;
};

// What the group tells the user, in the words the host gives it. The package troubles come with
// what DocumentGroup::LastPackageOpen() holds then.
enum class GroupTrouble : uint8_t {
    NoDocumentOpens,      // none of the listed documents opens; the package is refused
    NotSaved,
    PackageUnreadable,    // the file does not read as a record file (its fault says why)
    NoDocumentList,       // a record file without a list of documents, or with an empty one
    DocumentListDamaged,  // the list is there but does not read
    DocumentsMissing,     // the package opened, but some listed documents did not
};

// What the last OpenPackage found, for the message that tells it.
struct PackageOpenReport {
    std::string package;
    RecordFileFault fault = RecordFileFault::None;
    std::vector<std::string> missing;  // listed documents that do not open, in list order
};

// What the group asks of the reader and of the user.
struct DocumentGroupHost {
    // Shows the document at the path; false when it does not open.
    std::function<bool(const std::string& path)> showDocument;
    // "Balíček dokumentů se změnil. Chcete jej uložit?": IDYES, IDNO or IDCANCEL.
    std::function<int()> askSave;
    // The package save dialog: true and the name on OK.
    std::function<bool(std::string& path)> choosePackageName;
    // A message box of the trouble.
    std::function<void(GroupTrouble trouble)> report;
};

class DocumentGroup {
public:
    DocumentGroup(DocumentGroupHost host, DocumentGroupPaneLink& pane) : host_(std::move(host)), pane_(pane) {}

    // Opens a package: its extension must be "lnp" in any case and it must hold a document list.
    // Documents that do not open get no row but stay in the list and are told once; the first
    // that opens is shown. 1 when shown. A package that does not read, holds no list or none of
    // whose documents opens is told and refused (0), and the group stays as it was; only a path
    // without the package extension is refused without a word.
    int OpenPackage(const std::string& path);
    const PackageOpenReport& LastPackageOpen() const { return lastOpen_; }
    // Adds the document at 'path' (a record file) to the group; an empty group first takes the
    // document open now ('current'). A document already in the group only marks it modified.
    int AddDocument(const std::string& path, const std::string& current);
    // Removes entry 'entry'; with one document left the group ends and that one is shown alone,
    // else the document of the row now at the removed row's place is shown. 1 on success.
    int RemoveEntry(uint16_t entry);
    // Saves the list under the package name (asked for when there is none) through a copy
    // renamed over the package; a failure keeps the old package and the modified flag.
    bool SavePackage();
    // Asks to save a modified group: 0 when nothing was asked, else the answer; a Yes whose save
    // fails answers IDCANCEL, so the caller stops what it was doing rather than lose the group.
    int QuerySave();
    void Clear();

    uint16_t GetCount() const { return static_cast<uint16_t>(paths_.size()); }
    std::string GetDocumentPath(uint16_t entry) const { return entry < paths_.size() ? paths_[entry] : ""; }
    // The package name while the group has documents and one; else "".
    std::string GetPackageName() const { return paths_.empty() ? "" : packageName_; }
    bool IsModified() const { return modified_; }
    const std::vector<DocumentGroupRow>& rows() const { return rows_; }

private:
    void refreshRows();
    bool writePackage(const std::string& target);
    int refusePackage(GroupTrouble trouble, const std::string& why);
    bool readPackageList(const std::string& path, std::vector<std::string>& paths);

    DocumentGroupHost host_;
    DocumentGroupPaneLink& pane_;
    std::vector<std::string> paths_;
    std::vector<DocumentGroupRow> rows_;
    std::string packageName_;
    bool modified_ = false;
    PackageOpenReport lastOpen_;
};

// Whether the path names a package (extension "lnp" in any case).
bool IsPackagePath(const std::string& path);

}  // namespace lect32

#endif
