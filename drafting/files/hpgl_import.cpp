#include "files/hpgl_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

#include "drawing/angles.h"
#include "drawing/deletion_and_undo.h"
#include "drawing/file_names.h"
#include "drawing/layer_table.h"
#include "drawing/saved_properties.h"
#include "drawing/text_helpers.h"
#include "files/import_log.h"
#include "files/whole_file.h"

namespace linework {
namespace {

using Property = CurrentProperties::Property;

constexpr int32_t kStatusWord = 8;
constexpr int32_t kStatusRunning = 2;
constexpr uint8_t kUndoHpglIn = 22;
constexpr char kDefaultTerminator = 3;
// Label sizes are given in centimetres; one plotter unit is 0.025 mm.
constexpr double kUnitsPerCentimetre = 400.0;
constexpr double kDefaultCharWidth = 0.285;
constexpr double kDefaultCharHeight = 0.375;
// Vertices a polygon collects after its first (the pen's place when it began).
constexpr size_t kMaxPolygonVertices = 255;
// The fill pattern of a filled polygon: pattern 30 (solid) over line type 0.
constexpr int32_t kSolidPattern = 30;
// The log's reasons for the end of reading: a curve of radius 0 has no size a plot could mean.
constexpr std::string_view kZeroRadiusArc{"oblouk s nulov\xFDm polom\xECrem, \xE8ten\xED skon\xE8ilo"};
constexpr std::string_view kZeroRadiusCircle{"kru\x9Enice s nulov\xFDm polom\xECrem, \xE8ten\xED skon\xE8ilo"};

// Label origin (modulo 10) to the text's justification byte.
constexpr std::array<uint8_t, 10> kOriginJustification{0, 0, 8, 12, 1, 9, 13, 2, 10, 14};

bool IsNumberStart(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// One number at 'at' (sign, digits, an optional fraction); none when no digit is there.
std::optional<double> ReadNumber(std::string_view text, size_t& at) {
    size_t i = at;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    if (!digits) return std::nullopt;
    at = i;
    return negative ? -value : value;
}

// The instruction's numbers: text up to the first sign, point or digit is skipped, then numbers
// separated by commas or spaces are read until a text that is not a number.
// 'numbers' is emptied first; one vector serves every instruction of a plot.
void ParseNumbers(std::string_view text, std::vector<double>& numbers) {
    numbers.clear();
    size_t at = 0;
    while (at < text.size() && !IsNumberStart(text[at])) ++at;
    for (;;) {
        while (at < text.size() && text[at] == ' ') ++at;
        auto value = ReadNumber(text, at);
        if (!value) break;
        numbers.push_back(*value);
        while (at < text.size() && text[at] == ' ') ++at;
        if (at < text.size() && text[at] == ',') ++at;
    }
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int32_t Clamp255(double value) {
    if (!(value > 0)) return 0;
    return value >= 255 ? 255 : static_cast<int32_t>(value);
}

class HpglReader {
public:
    HpglReader(AdderContext& context, std::vector<std::string>& log)
        : c_(context), saved_(context.variables), properties_(context.variables), log_(log) {}

    void Run(std::span<const uint8_t> file) {
        ReadAll(file);
        WriteSkipped();
    }

private:
    using Handler = void (HpglReader::*)(const std::vector<double>&);
    struct Instruction {
        const char* name;
        Handler handler;
    };
    static const std::array<Instruction, 13> kInstructions;

    bool Stopped() const { return stopped_ || c_.drawing.memoryError; }

    void ReadAll(std::span<const uint8_t> file) {
        for (uint8_t byte : file) {
            if (Stopped()) return;
            Take(static_cast<char>(byte));
        }
        if (Stopped()) return;
        // A last instruction without its ';', or a label the file ends in, still counts.
        if (labelMode_) {
            FinishLabel();
        } else if (!gathered_.empty()) {
            Execute();
        }
    }

    // Reading ends here: what was added stays, the log says where and why.
    void Stop(std::string_view mnemonic, std::string_view why) {
        note(mnemonic, why);
        stopped_ = true;
    }

    void Take(char c) {
        if (escape_ != Escape::None) return SkipDeviceControl(c);
        if (labelMode_) {
            if (c == terminator_) return FinishLabel();
            if (static_cast<unsigned char>(c) >= 32) label_ += c;
            return;
        }
        if (c == kEscape) {
            escape_ = Escape::Dot;
            return;
        }
        if (static_cast<unsigned char>(c) < 32) return;
        if (c == ';' || (c == ',' && polygonMode_ && gathered_.find(',') != std::string::npos)) return Execute();
        gathered_ += c;
        std::string_view text = Trimmed(gathered_);
        if (text.size() == 2 && Upper(text[0]) == 'L' && Upper(text[1]) == 'B') {
            labelMode_ = true;
            label_.clear();
            gathered_.clear();
        }
    }

    // The device-control sequences plot drivers put around the drawing ("ESC.Y", "ESC.I81;;17:")
    // speak to the plotter's interface, not its pen: the ones with parameters end at ':'.
    void SkipDeviceControl(char c) {
        if (escape_ == Escape::Dot) {
            escape_ = c == '.' ? Escape::Letter : Escape::None;
        } else if (escape_ == Escape::Letter) {
            static constexpr std::string_view kWithParameters{"@HIMNPQST"};
            escape_ = kWithParameters.find(Upper(c)) != std::string_view::npos ? Escape::Parameters : Escape::None;
        } else if (c == ':') {
            escape_ = Escape::None;
        }
    }

    void Execute() {
        // The instruction as written (DT reads its terminator from it) and upper-cased, in
        // buffers kept from instruction to instruction.
        lastText_.assign(Trimmed(gathered_));
        gathered_.clear();
        text_ = lastText_;
        std::string& text = text_;
        for (char& ch : text) ch = Upper(ch);
        if (text.empty()) return;
        if (text == "PM0") return BeginPolygon();
        if (text == "PM2") {
            polygonMode_ = false;
            closedByPen_ = penDown_;
            return;
        }
        ParseNumbers(text, numbers_);
        const std::vector<double>& numbers = numbers_;
        if (polygonMode_) return AddPolygonVertices(text, numbers);
        if (text == "FP") return FillPolygon();
        if (text == "EP") return EdgePolygon();
        std::string_view mnemonic = std::string_view(text).substr(0, 2);
        for (const Instruction& instruction : kInstructions) {
            if (mnemonic == instruction.name) return (this->*instruction.handler)(numbers);
        }
        ++skipped_[std::string(mnemonic)];
    }

    // Entities --------------------------------------------------------------------------------

    // The properties every imported entity is made with: the pen's layer, colour "by layer", the
    // pen's width and no end symbols.
    void UseProperties(int32_t lineType) {
        properties_.Set(Property::Layer, pen_);
        properties_.Set(Property::Colour, 0);
        properties_.Set(Property::Width, width_);
        properties_.Set(Property::EndSymbol, 0);
        properties_.Set(Property::LineType, lineType);
    }

    void AddLine(Point to) {
        UseProperties(MapImportedLineType(lineType_));
        const std::array<Point, 2> ends{position_, to};
        AddPolyline(c_, ends, false, true);
    }

    void AddPoint() {
        UseProperties(MapImportedLineType(lineType_));
        AddPolyline(c_, std::span<const Point>(&position_, 1), false, true);
    }

    // Pen instructions ------------------------------------------------------------------------

    // The first pair is the point the pen goes to, drawing when it is down; none draws a dot
    // under a lowered pen. Further numbers of a coordinate list are left out (and counted in the
    // log): an instruction moves the pen once.
    void GoThrough(std::string_view mnemonic, const std::vector<double>& numbers) {
        if (numbers.size() < 2) {
            if (penDown_) AddPoint();
            return;
        }
        if (numbers.size() > 2) note(mnemonic, "sou\xF8" "adnice za prvn\xED dvojic\xED vynech\xE1ny");
        const Point to{numbers[0], numbers[1]};
        if (penDown_) AddLine(to);
        position_ = to;
    }
    void PenDown(const std::vector<double>& numbers) {
        penDown_ = true;
        GoThrough("PD", numbers);
    }
    void PenUp(const std::vector<double>& numbers) {
        penDown_ = false;
        GoThrough("PU", numbers);
    }
    void PlotAbsolute(const std::vector<double>& numbers) {
        if (numbers.size() >= 2) GoThrough("PA", numbers);
    }

    // An arc around (cx, cy) from the pen's place over the sweep in degrees, drawn whether the
    // pen is up or down (an arc instruction is a drawing instruction of its own, not a pen move);
    // the pen ends at its far end. The record runs counter-clockwise from its start to its end,
    // so a clockwise sweep is stored from its far end back to the pen.
    void ArcAbsolute(const std::vector<double>& numbers) {
        if (numbers.size() < 3) return;
        const Point centre{numbers[0], numbers[1]};
        const double sweep = numbers[2];
        const double radius = std::hypot(position_.x - centre.x, position_.y - centre.y);
        if (!(radius > 0)) return Stop("AA", kZeroRadiusArc);
        const bool full = std::abs(sweep) >= 360;
        const double start = std::atan2(position_.y - centre.y, position_.x - centre.x);
        const double end = start + sweep * 2 * std::numbers::pi / 360;
        const Point far = full ? position_ : Point{centre.x + radius * std::cos(end), centre.y + radius * std::sin(end)};
        UseProperties(MapImportedLineType(lineType_));
        if (sweep >= 0) {
            linework::AddArc(c_, centre, position_, far);
        } else {
            linework::AddArc(c_, centre, far, position_);
        }
        position_ = far;
    }

    void Circle(const std::vector<double>& numbers) {
        if (numbers.empty()) return;
        if (numbers[0] == 0) return Stop("CI", kZeroRadiusCircle);
        const Point through{position_.x + numbers[0], position_.y};
        UseProperties(MapImportedLineType(lineType_));
        linework::AddArc(c_, position_, through, through);
    }

    // Polygons --------------------------------------------------------------------------------

    void BeginPolygon() {
        polygonMode_ = true;
        polygon_.assign(1, position_);
    }

    // In polygon mode an instruction's first pair is the polygon's next vertex (a coordinate
    // list arrives pair by pair, as a comma ends an instruction there); the pen goes along
    // without drawing, so its outline is not drawn twice when it is filled.
    void AddPolygonVertices(std::string_view text, const std::vector<double>& numbers) {
        if (text.starts_with("PU")) penDown_ = false;
        if (text.starts_with("PD")) penDown_ = true;
        if (numbers.size() < 2) return;
        position_ = {numbers[0], numbers[1]};
        if (polygon_.size() <= kMaxPolygonVertices) polygon_.push_back(position_);
    }

    void FillPolygon() {
        if (polygon_.size() < 2) return;
        UseProperties(0);
        properties_.Set(Property::Pattern, kSolidPattern);
        AddPolyline(c_, polygon_, true, true);
    }

    // The last polygon's outline with the current line type: closed when the pen was down as the
    // polygon ended, open when it was lifted first (the way plot drivers write strokes that are
    // no closed shapes).
    void EdgePolygon() {
        if (polygon_.size() < 2) return;
        UseProperties(MapImportedLineType(lineType_));
        std::vector<Point> outline = polygon_;
        if (closedByPen_ && outline.size() > 2) outline.push_back(outline.front());
        if (outline.size() <= static_cast<size_t>(kMaxPolylineVertices)) {
            AddPolyline(c_, outline, false, true);
            return;
        }
        AddPolyline(c_, polygon_, false, true);
        if (!closedByPen_) return;
        const std::array<Point, 2> closing{polygon_.back(), polygon_.front()};
        AddPolyline(c_, closing, false, true);
    }

    // Labels ----------------------------------------------------------------------------------

    void FinishLabel() {
        labelMode_ = false;
        std::string text = label_.substr(0, 255);
        label_.clear();
        if (text.empty()) return;
        UseProperties(MapImportedLineType(lineType_));
        const uint8_t justify = static_cast<uint8_t>(kOriginJustification[static_cast<size_t>(origin_ % 10)] + 16 * charSet_);
        AddText(c_, text, justify, position_, charHeight_ * kUnitsPerCentimetre, charWidth_ * kUnitsPerCentimetre, direction_);
    }

    void CharacterSet(const std::vector<double>& n) {
        charSet_ = !n.empty() && n[0] >= 0 && n[0] <= 15 ? static_cast<int32_t>(n[0]) : 0;
    }
    void Direction(const std::vector<double>& n) { direction_ = n.size() >= 2 ? DirectionAngle(n[0], n[1]) : 0.0; }
    void Terminator(const std::vector<double>&) {
        // The terminator is the character after "DT"; control characters never reach here.
        terminator_ = kDefaultTerminator;
        std::string_view text = Trimmed(lastText_);
        if (text.size() >= 3 && text[2] != 5 && text[2] != 10 && text[2] != 27) terminator_ = text[2];
    }
    void LabelOrigin(const std::vector<double>& n) {
        const int32_t origin = n.empty() ? 1 : static_cast<int32_t>(n[0]);
        origin_ = origin >= 1 && origin <= 19 && origin != 10 ? origin : 1;
    }
    void CharacterSize(const std::vector<double>& n) {
        charWidth_ = kDefaultCharWidth;
        charHeight_ = kDefaultCharHeight;
        if (n.size() >= 2 && n[0] * n[1] != 0) {
            charWidth_ = n[0];
            charHeight_ = n[1];
        }
    }

    // Pens ------------------------------------------------------------------------------------

    void LineType(const std::vector<double>& n) {
        lineType_ = n.empty() ? 7 : static_cast<int32_t>(std::min(std::abs(n[0]), 1e6));
    }
    void PenWidth(const std::vector<double>& n) { width_ = n.empty() ? 0 : Clamp255(n[0] * 40); }
    void SelectPen(const std::vector<double>& n) { pen_ = n.empty() ? 0 : Clamp255(n[0]); }

    // The log ---------------------------------------------------------------------------------

    void note(std::string_view mnemonic, std::string_view why) { ++notes_[std::string(mnemonic) + ": " + std::string(why)]; }

    void WriteSkipped() {
        for (const auto& [line, count] : notes_) log_.push_back(line + " (" + std::to_string(count) + "x)");
        for (const auto& [mnemonic, count] : skipped_) {
            std::string why = mnemonic == "PR" ? "relativn\xED sou\xF8" "adnice se nep\xF8" "ev\xE1" "d\xECj\xED" : "p\xF8\xEDkaz se nep\xF8" "ev\xE1" "d\xED";
            log_.push_back(mnemonic + ": " + why + " (" + std::to_string(count) + "x)");
        }
    }

    AdderContext& c_;
    SavedProperties saved_;
    CurrentProperties properties_;
    std::vector<std::string>& log_;
    std::map<std::string, int> notes_;
    std::map<std::string, int> skipped_;

    enum class Escape { None, Dot, Letter, Parameters };
    static constexpr char kEscape = 27;
    Escape escape_ = Escape::None;
    std::string gathered_;
    std::string lastText_;
    std::string text_;
    std::vector<double> numbers_;
    std::string label_;
    bool labelMode_ = false;
    bool stopped_ = false;

    Point position_{0, 0};
    bool penDown_ = false;
    int32_t lineType_ = 7;
    int32_t width_ = 0;
    int32_t pen_ = 0;
    char terminator_ = kDefaultTerminator;
    double charWidth_ = kDefaultCharWidth;
    double charHeight_ = kDefaultCharHeight;
    double direction_ = 0;
    int32_t origin_ = 1;
    int32_t charSet_ = 0;
    bool polygonMode_ = false;
    bool closedByPen_ = true;
    std::vector<Point> polygon_;
};

const std::array<HpglReader::Instruction, 13> HpglReader::kInstructions{{
    {"PD", &HpglReader::PenDown},
    {"PU", &HpglReader::PenUp},
    {"PA", &HpglReader::PlotAbsolute},
    {"AA", &HpglReader::ArcAbsolute},
    {"CI", &HpglReader::Circle},
    {"CS", &HpglReader::CharacterSet},
    {"DI", &HpglReader::Direction},
    {"DT", &HpglReader::Terminator},
    {"LO", &HpglReader::LabelOrigin},
    {"SI", &HpglReader::CharacterSize},
    {"LT", &HpglReader::LineType},
    {"PW", &HpglReader::PenWidth},
    {"SP", &HpglReader::SelectPen},
}};

}  // namespace

void ImportHpglBytes(AdderContext& context, std::span<const uint8_t> file, std::vector<std::string>& log) {
    CommitPendingDeletes(context);
    context.drawing.walkPosition = context.drawing.head;
    HpglReader(context, log).Run(file);
    context.undo.SetUndoOperation(kUndoHpglIn);
}

int32_t ImportHpgl(AdderContext& context, std::string_view fileName) {
    context.variables.SetInteger(kStatusWord, kStatusRunning);
    const std::string name = CompleteFileName("", fileName, context.programFolder);
    std::vector<uint8_t> bytes;
    int32_t status = 0;
    if (name.empty() || !ReadWholeFile(name, bytes, status)) {
        if (name.empty()) status = 2;
        context.variables.SetInteger(kStatusWord, status);
        return status;
    }
    std::vector<std::string> log;
    ImportHpglBytes(context, bytes, log);
    if (!log.empty()) WriteImportLog("HPGLIN.LOG", name, context.programFolder, JoinLogLines(log));
    context.variables.SetInteger(kStatusWord, 0);
    return 0;
}

}  // namespace linework
