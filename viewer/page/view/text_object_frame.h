// The view a page opens on its text objects: a text frame that reads the object's content record,
// takes the object's frame style, place and background, lays its rows out and paints them. The
// content goes back to the object as it came unless the frame changed it.
#ifndef LECT32_PAGE_TEXT_OBJECT_FRAME_H
#define LECT32_PAGE_TEXT_OBJECT_FRAME_H

#include <memory>

#include "page/model/object_text_frame.h"
#include "page/view/rich_text_object.h"

namespace lect32 {

class TextObjectFrame final : public ObjectTextFrame {
public:
    explicit TextObjectFrame(HWND owner, PageServices pageServices = {}, ViewServices services = {});

    // A damaged or empty record leaves one empty row.
    void Load(std::span<const uint8_t> content) override;
    std::vector<uint8_t> Content() const override;
    Change Changed() const override;
    uint32_t SerializedSize() const override;

    void ApplyFrameRecord(const FrameRecord& record) override { frame_.SetFrameStyle(record); }
    void Place(const RECT& box) override;
    void SetZoom(uint16_t numerator, uint16_t denominator) override { frame_.SetZoom(numerator, denominator); }
    void SetBackground(uint8_t colour, int16_t picture, uint8_t mode, int16_t scrollX, int32_t scrollY) override {
        frame_.SetBackground(colour, picture, mode, scrollX, scrollY);
    }
    // 'rect' is relative to the frame's box; nothing is painted outside the box, however far the
    // text runs.
    void Paint(HDC dc, const RECT& rect) override;
    // Lays the rows out; the content's height.
    int Layout() override;
    void Wheel(int step) override { moved(frame_.OnMouseWheel(step > 0)); }
    void ScrollByCode(int code) override { moved(frame_.ScrollByCode(code)); }
    void CollapseSelection() override { frame_.CollapseSelection(false); }
    bool FindText(const QueryWords& query, std::vector<bool>& found, size_t& foundCount,
                  const ViewWordFinder& find) override {
        return frame_.FindText(query, found, foundCount, find);
    }
    void MarkFoundWords(const QueryWords& query, const ViewWordFinder& find) override {
        frame_.MarkFoundWords(query, false, find);
    }

    void GetScroll(int32_t& total, int32_t& visible, int32_t& position) override;
    int ScrollState() override { return frame_.GetScrollState(); }
    void ScrollTo(int32_t position) override { moved(frame_.ScrollTo(position)); }
    void LeftButtonDown(POINT at) override { frame_.OnLButtonDown(at.x, at.y); }
    void MouseMove(POINT at, WPARAM keys) override { frame_.OnMouseMove(at.x, at.y, keys); }
    bool SetCursorAt(POINT at) override;

    RichTextObject& Frame() { return frame_; }
    RichTextObject* PrintableView() override { return &frame_; }

private:
    // A scroll is kept with the content: the frame is loaded afresh at its next activation.
    void moved(int scrolled) { scrolled_ = scrolled_ || scrolled != 0; }

    bool scrolled_ = false;
    // Measuring and writing a frame walk its page's item stores, which lock as they read.
    mutable RichTextObject frame_;
    RECT box_{};  // where the frame was placed, in the owner's client coordinates
};

// The maker a page's services take for its text objects.
TextFrameMaker MakeTextObjectFrames(PageServices pageServices = {}, ViewServices services = {});

}  // namespace lect32

#endif
