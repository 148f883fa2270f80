// The DXF import's run: the group reader, the passes over the file, the LAYER table, block
// definitions and inserts (dxf_import.cpp), and the entity handlers (dxf_entities.cpp).
#ifndef LINEWORK_FILES_DXF_RUN_H
#define LINEWORK_FILES_DXF_RUN_H

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/entity_adders.h"
#include "winplat/files.h"
#include "files/dxf_import.h"

namespace linework::dxf {

// One group: its code and value, and for codes 10..99 and 230 the value as a number.
struct Group {
    int code = 0;
    std::string value;
    double real = 0;
    int32_t integer = 0;
};

// The file as lines, one trailing CR taken off each: over bytes in memory, or read from an open
// file a block at a time, so that a large file never lies in memory whole. A read error ends the
// lines as the file's end does.
class LineSource {
public:
    explicit LineSource(std::span<const uint8_t> bytes) : bytes_(bytes), end_(bytes.size()) {}
    explicit LineSource(HANDLE file) : file_(file), buffer_(kBlock) {}
    bool AtEnd();
    std::string Next();
    void Rewind();

private:
    static constexpr size_t kBlock = 1 << 16;
    bool Fill();
    std::span<const uint8_t> Data() const { return file_ ? std::span<const uint8_t>(buffer_) : bytes_; }

    std::span<const uint8_t> bytes_;
    HANDLE file_ = nullptr;
    std::vector<uint8_t> buffer_;
    size_t at_ = 0;
    size_t end_ = 0;
};

// The values each entity starts from, reset at every code-0 value the dispatch takes up.
struct EntityValues {
    uint8_t layer = 0;
    uint8_t colour = 0;
    uint8_t lineType = 0;
    uint8_t endSymbol = 0;
    uint8_t font = 0;
};

// The groups of a TEXT, MTEXT, ATTDEF or ATTRIB as read.
struct TextGroups {
    std::string text, tag, prompt;
    Point at{0, 0}, alignment{0, 0}, xAxis{0, 0};
    double height = 0, widthFactor = 1, rotation = 0;
    bool rotationGiven = false;
    uint8_t justify = 0;
    int32_t generation = 0;
    uint16_t flags = 0x7F;
};

class Run {
public:
    Run(AdderContext& context, DxfServices& services, LineSource& lines, std::string_view fileName);
    // The whole import; the log's text.
    std::string Import();
    // Entities were left out for coordinates no view can show (the log names them).
    bool LeftOut() const { return refused_ > 0; }

private:
    enum class Section { Walk, Entities };

    // Groups ------------------------------------------------------------------------------
    bool ReadGroup();
    bool ReadGroupOrFail();
    void ApplyLineType();
    void ApplyTextStyle();
    void ApplyColour();
    void ApplyLayerName();
    int32_t StoreLineMatching(int32_t first, int32_t last, std::string_view wrapped);
    const std::string& Line(int32_t n) const { return storeLines_[static_cast<size_t>(n - kFirstStoreLine)]; }
    void SetLine(int32_t n, std::string_view text);
    bool SkipToCodeZero();
    bool SkipToValue(std::string_view value);

    // The run ------------------------------------------------------------------------------
    bool Pass();
    bool ReadLayerTable();
    bool EntityLoop();
    bool Dispatch(bool& endSection);
    void Log(std::string_view value);
    void ResetEntityValues();

    // Blocks and inserts ----------------------------------------------------------------------
    bool BlockEntry(std::string_view keyword);
    bool EndBlockEntry(std::string_view keyword);
    bool SequenceEndEntry(std::string_view keyword);
    bool BeginBlock();
    bool EndBlock();
    bool Insert(std::string_view keyword);
    bool SequenceEnd();
    void AddPendingInsert();
    bool MatchAttribute(std::string_view tag, std::string_view value, Point position);
    void AddInsertRecord(BlockHandle block, int count, std::string_view values);

    // Entities (dxf_entities.cpp) ---------------------------------------------------------------
    bool LineOrPoint(std::string_view keyword);
    bool SolidOrFace(std::string_view keyword);
    bool PolylineEntry(std::string_view keyword);
    bool LightweightEntry(std::string_view keyword);
    bool ArcCircleEllipse(std::string_view keyword);
    bool TextKinds(std::string_view keyword);
    bool AddPolylineRecord(std::span<const Point> vertices, uint8_t style, float auxiliary = 0);
    bool AddArcRecord(Point centre, Point start, Point end);
    bool AddBulgeArc(Point from, Point to, double bulge);
    bool AddTextRecord(std::string_view keyword, TextGroups& text);
    std::string WithoutFormatCodes(std::string text) const;

    // Adding ------------------------------------------------------------------------------
    bool AddEntity(EntityRecord record);

    AdderContext& c_;
    DxfServices& services_;
    LineSource& lines_;
    std::string fileName_;
    Group group_;
    EntityValues values_;
    bool layerTableMode_ = false;
    bool firstPass_ = true;
    bool ended_ = false;  // EOF, a failed read or no memory

    // The block being defined: its name, base and members (attribute definitions first, in file
    // order; the others after them, newest first). It joins the definition list at ENDBLK.
    bool inBlock_ = false;
    std::string blockName_;
    Point blockBase_;
    std::vector<EntityRecord> blockAttributes_;
    std::vector<EntityRecord> blockMembers_;

    // The insert waiting for its attributes.
    struct Pending {
        BlockHandle block = 0;
        double xScale = 1, yScale = 1, rotation = 0;
        Point at;
        int count = 0;  // 0: none pending
        uint8_t layer = 0, colour = 0;
        std::array<Point, kMaxAttributes> positions{};
        std::array<bool, kMaxAttributes> placed{};
    } pending_;
    bool askMissing_ = true;
    int nextFreeLayer_ = 0;

    // The store lines of the name tables, read once a run (only the import writes them meanwhile),
    // and the answers of the slash-name look-ups already made.
    static constexpr int32_t kFirstStoreLine = 468;
    std::vector<std::string> storeLines_;
    std::map<std::string, std::pair<int32_t, int32_t>, std::less<>> nameAnswers_;

    int32_t lineCount_ = 0;
    int blocksDefined_ = 0;
    int blocksDropped_ = 0;
    int32_t lastLogged_ = 0;
    std::string log_;
    std::string keyword_;  // the entity being read
    int refused_ = 0;      // entities left out for coordinates no view can show
};

}  // namespace linework::dxf

#endif
