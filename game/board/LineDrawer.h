// Reads the pointer every frame on the wheel: selects and deselects slots as the finger passes
// them, draws the line through the chosen letters to the finger, and hands the word to the grid
// when the finger lifts. Positions are world (canvas) space. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/ui/Line.h"

namespace Quenlit::Glyphwell::UI {

class ComplimentUI;
class InputBoardUI;
class TextPreViewUI;
class WordRegion;

class LineDrawer : public engine::Component {
  public:
    static constexpr int SAMPLES_PER_SEGMENT = 8;

    static inline LineDrawer* instance = nullptr;

    // Set with the scene.
    TextPreViewUI* textPreview = nullptr;
    InputBoardUI* m_InputBoard = nullptr;
    engine::RectTransform* m_InputBoardRT = nullptr;  // where dragging counts
    engine::ui::Line* lineRenderer = nullptr;
    ComplimentUI* complimentUI = nullptr;  // while it shows, no input
    WordRegion* wordRegion = nullptr;      // WordRegion::Instance() when not set
    float RADIUS = 0.35f;

    // State.
    std::vector<engine::Vector3> letterPositions;  // handed over by the wheel at each load
    std::vector<int> currentIndexes;
    std::vector<engine::Vector3> points;
    std::vector<engine::Vector2> positions;
    engine::Vector3 mousePoint{};
    bool isDragging = false;

    // Whether input is taken this frame (no overlay, compliment not shown). While it is not, a drag
    // in progress ends without a word, and a pointer that is down when input is taken again starts
    // nothing until it is pressed anew.
    bool AcceptsInput() const;
    // Input waits only for the compliment banner, which goes by itself within a second (the
    // keyboard keeps what is typed meanwhile); false when anything else blocks it too.
    bool BlockedOnlyByCompliment() const;
    // Drops the selection in progress without submitting it (a new level replaces the slots under
    // the finger); a finger still held goes on selecting from the new slots.
    void CancelDrag();
    // Drops the word in progress as a block over the wheel does: the selection, the letters' marks
    // and the preview. Also for a typed word standing under the compliment, which Escape drops.
    void DropWord();

    // Keyboard play, on the same selection as a drag (the line and the preview follow as they do
    // for the finger). TypeLetter selects the first slot in slot order holding `letter` that the
    // word does not use yet; false (nothing changes) when there is none. EraseLetter takes the last
    // letter off; SubmitWord hands the word to the grid's answer check as a released drag does;
    // ClearWord drops it unsubmitted. Each returns false and does nothing while input is blocked.
    bool TypeLetter(char letter);
    // Takes the letter in `slot` (the gamepad's pick); false when the slot is out of range or the
    // word already uses it.
    bool TakeSlot(int slot);
    bool EraseLetter();
    bool SubmitWord();
    bool ClearWord();
    // A word is being formed (by keys, the pointer or both).
    bool HasWord() const { return !currentIndexes.empty(); }
    // The wheel's slots have moved (the window was resized and the screen laid out again; the
    // wheel has handed over the new letterPositions): a word in progress keeps its letters, and its
    // line is drawn through them where they stand now. A held finger's loose end comes back when
    // the finger next moves over the wheel (where it is in the new layout is not known till then).
    void SlotsMoved();

    std::string_view typeName() const override { return "LineDrawer"; }

    // Smooth curve through the corner points, SAMPLES_PER_SEGMENT samples per segment (exposed for
    // tests; passes through every corner point in order).
    static std::vector<engine::Vector2> SmoothCurve(const std::vector<engine::Vector3>& corners);

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void update() override;

  private:
    void BuildPoints();
    // The pointer held at `pointer` this frame: over the wheel it selects or takes back the letter
    // under it and moves the line's loose end there.
    void followPointer(engine::Vector2 pointer, TextPreViewUI* preview);
    void clearLine();
    void redrawSelection();
    void drawLine();
    void endWord(bool submit);

    bool _awaitingPress = false;  // input was blocked: the next drag begins with a fresh press
    bool _typing = false;         // the selection was begun by keys, without the pointer
    // After the slots moved under a held finger, the pointer's last canvas position belongs to the
    // old layout: it is not followed until the finger moves.
    bool _pointerStale = false;
    engine::Vector2 _stalePointer{};
};

}  // namespace Quenlit::Glyphwell::UI
