// ImportDxf: a drawing in the DXF exchange format added to this one: its entities to the drawing
// list, its block definitions to the definition list and, when asked, the colours, line types and
// hidden flags of its LAYER table to the layer table.
//
// The import has no name tables of its own: DXF layer, line-type and text-style names are
// translated through lines of the program store that the calling script fills (468..483 text
// styles, 484..489 line types, 490..744 line styles drawn with end symbols, 745..999 layer names,
// new layer names written back there), and attribute values of block inserts pass through store
// lines 1..16. What the import does not take is listed in DXFIN.LOG.
//
// Lines may end in CR LF or LF alike. An INSERT of a block with attribute definitions that carries
// no attributes of its own (group 66 absent or 0) is added at once with the definitions' values.
#ifndef LINEWORK_FILES_DXF_IMPORT_H
#define LINEWORK_FILES_DXF_IMPORT_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "drawing/entity_adders.h"
#include "files/drawing_file_reader.h"

namespace linework {

// What the import needs of the program around it.
class DxfServices : public DrawingMessages {
public:
    // Line n of the program store as GetTextLine gives it (a hidden line reads as empty).
    virtual std::string StoreLine(int32_t /*n*/) { return {}; }
    virtual void SetStoreLine(int32_t /*n*/, std::string_view /*text*/) {}
    // The layer table changed: the status panel shows the current layer's new state.
    virtual void RefreshStatusPanel() {}
};

inline constexpr int32_t kDxfImportOptions = 338;  // integer variable: 0x04 LAYER table, 0x08 BLOCKS
inline constexpr int32_t kDxfAskDuplicates = 44;    // byte variable: duplicate block names are reported

// The status the import leaves in the status word (integer 8): 2 for an empty name, the I/O
// result of the open, else 0 once the file was read (also after a damaged file, which is reported
// with message 121 and keeps what was read before). The last undoable operation becomes "dxfin".
// When entities were left out, message 142 names the log with its full path.
int32_t ImportDxf(AdderContext& context, DxfServices& services, std::string_view fileName);

// The import over a file's bytes ('fileName' the completed name the log names). The log's text,
// as DXFIN.LOG gets it, is returned.
std::string ImportDxfBytes(AdderContext& context, DxfServices& services, std::span<const uint8_t> file,
                           std::string_view fileName);

}  // namespace linework

#endif
