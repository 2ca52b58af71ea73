#include "game/board/LineDrawer.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "game/board/BoardSeams.h"
#include "game/board/ComplimentUI.h"
#include "game/board/InputBoardUI.h"
#include "game/board/TextPreViewUI.h"
#include "game/board/WordRegion.h"

namespace Quenlit::Glyphwell::UI {

namespace {
// Uniform Catmull–Rom spline from p1 to p2: t = 0 gives p1 and t = 1 gives p2, while p0 and p3
// shape the bend. At t = 0.5 the weights are −1/16, 9/16, 9/16 and −1/16.
engine::Vector2 catmullRom(engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3,
                           float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
}  // namespace

void LineDrawer::awake() {
    instance = this;
}

void LineDrawer::start() {
    // The drag is followed in canvas space whatever the line's own object is placed in.
    if (lineRenderer != nullptr) lineRenderer->setUseWorldSpace(true);
}

void LineDrawer::onDestroy() {
    // Another drawer may have taken over instance in its awake; destroying this one must not clear
    // that.
    if (instance == this) instance = nullptr;
}

bool LineDrawer::AcceptsInput() const {
    if (complimentUI != nullptr && complimentUI->IsShown()) return false;
    return !BoardSeams::Get().IsInGameInputBlocked();
}

bool LineDrawer::BlockedOnlyByCompliment() const {
    return complimentUI != nullptr && complimentUI->IsShown() && !BoardSeams::Get().IsInGameInputBlocked();
}

std::vector<engine::Vector2> LineDrawer::SmoothCurve(const std::vector<engine::Vector3>& corners) {
    std::vector<engine::Vector2> out;
    if (corners.empty()) return out;
    if (corners.size() == 1) return {corners.front().xy()};
    const std::size_t n = corners.size();
    // Each segment gives eight samples, t from 0 to 7/8, so a shared corner appears once and the
    // last corner is added after the loop. Three corners make 2 · 8 + 1 = 17 points.
    out.reserve((n - 1) * SAMPLES_PER_SEGMENT + 1);
    auto at = [&](std::ptrdiff_t i) {
        // The ends are mirrored so the curve leaves and enters them along the first and last legs.
        if (i < 0) return corners[0].xy() * 2.0f - corners[1].xy();
        if (static_cast<std::size_t>(i) >= n) return corners[n - 1].xy() * 2.0f - corners[n - 2].xy();
        return corners[static_cast<std::size_t>(i)].xy();
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto si = static_cast<std::ptrdiff_t>(i);
        for (int k = 0; k < SAMPLES_PER_SEGMENT; ++k)
            out.push_back(catmullRom(at(si - 1), at(si), at(si + 1), at(si + 2),
                                     static_cast<float>(k) / static_cast<float>(SAMPLES_PER_SEGMENT)));
    }
    out.push_back(corners.back().xy());
    return out;
}

void LineDrawer::DropWord() {
    CancelDrag();
    if (m_InputBoard != nullptr) m_InputBoard->LetterSelected(-1);
    TextPreViewUI* preview = textPreview;
    if (preview == nullptr && TextPreViewUI::HasInstance()) preview = TextPreViewUI::Instance();
    if (preview != nullptr) preview->FadeOut();
}

void LineDrawer::CancelDrag() {
    isDragging = false;
    _pointerStale = false;
    _typing = false;
    currentIndexes.clear();
    clearLine();
}

// Selected slots must exist in letterPositions, as no range check is made here. A single letter
// always gets the finger as its second point, since update draws nothing with fewer than two. With
// more letters, a finger closer than RADIUS to the last one is left out: at 0.35, a distance of
// 0.2 ends the line on the letter and 0.5 extends it to the finger.
void LineDrawer::BuildPoints() {
    points.clear();
    for (int s : currentIndexes) points.push_back(letterPositions[static_cast<std::size_t>(s)]);
    if (currentIndexes.size() == 1) {
        points.push_back(mousePoint);
    } else if (currentIndexes.size() > 1) {
        const engine::Vector3 last = letterPositions[static_cast<std::size_t>(currentIndexes.back())];
        if (engine::Vector3::distance(mousePoint, last) >= RADIUS) points.push_back(mousePoint);
    }
}

void LineDrawer::clearLine() {
    points.clear();
    positions.clear();
    if (lineRenderer != nullptr) lineRenderer->clearPoints();
}

void LineDrawer::redrawSelection() {
    TextPreViewUI* preview = textPreview;
    if (preview == nullptr && TextPreViewUI::HasInstance()) preview = TextPreViewUI::Instance();
    if (preview != nullptr) {
        preview->SetIndexes(currentIndexes);
        preview->SetActive(true);
    }
    // Without the pointer on the wheel the line ends at the last letter, with no loose end.
    if (isDragging) {
        BuildPoints();
    } else {
        points.clear();
        for (int s : currentIndexes) points.push_back(letterPositions[static_cast<std::size_t>(s)]);
    }
    drawLine();
}

void LineDrawer::SlotsMoved() {
    if (currentIndexes.empty()) return;
    if (isDragging && engine().input().pointerHeld()) {
        _pointerStale = true;
        _stalePointer = engine().input().pointerPosition();
    }
    points.clear();
    for (int s : currentIndexes)
        if (static_cast<std::size_t>(s) < letterPositions.size())
            points.push_back(letterPositions[static_cast<std::size_t>(s)]);
    drawLine();
}

void LineDrawer::drawLine() {
    if (points.size() >= 2) {
        positions = SmoothCurve(points);
        if (lineRenderer != nullptr) lineRenderer->setPoints(positions);
    } else {
        positions.clear();
        if (lineRenderer != nullptr) lineRenderer->clearPoints();
    }
}

bool LineDrawer::TypeLetter(char letter) {
    if (!AcceptsInput() || m_InputBoard == nullptr) return false;
    return TakeSlot(m_InputBoard->SlotOfLetter(letter, currentIndexes));
}

bool LineDrawer::TakeSlot(int slot) {
    if (!AcceptsInput() || m_InputBoard == nullptr) return false;
    if (slot < 0 || static_cast<std::size_t>(slot) >= letterPositions.size()) return false;
    if (std::find(currentIndexes.begin(), currentIndexes.end(), slot) != currentIndexes.end()) return false;
    TextPreViewUI* preview = textPreview;
    if (preview == nullptr && TextPreViewUI::HasInstance()) preview = TextPreViewUI::Instance();
    if (currentIndexes.empty() && !isDragging && preview != nullptr) preview->FadeIn();
    if (!isDragging) _typing = true;
    m_InputBoard->LetterSelected(slot);
    currentIndexes.push_back(slot);
    redrawSelection();
    return true;
}

bool LineDrawer::EraseLetter() {
    if (!AcceptsInput() || currentIndexes.empty()) return false;
    if (m_InputBoard != nullptr) m_InputBoard->LetterDeselected(currentIndexes.back());
    currentIndexes.pop_back();
    redrawSelection();
    return true;
}

void LineDrawer::endWord(bool submit) {
    TextPreViewUI* preview = textPreview;
    if (preview == nullptr && TextPreViewUI::HasInstance()) preview = TextPreViewUI::Instance();
    if (submit) {
        WordRegion* grid = wordRegion != nullptr ? wordRegion : WordRegion::Instance();
        const std::string word = preview != nullptr ? preview->GetText() : std::string();
        const std::vector<int> submitted = currentIndexes;
        if (grid != nullptr) grid->CheckAnswer(word, submitted);
    } else if (preview != nullptr) {
        preview->FadeOut();
    }
    isDragging = false;
    _typing = false;
    currentIndexes.clear();
    clearLine();
    if (m_InputBoard != nullptr) m_InputBoard->LetterSelected(-1);
}

bool LineDrawer::SubmitWord() {
    if (!AcceptsInput() || currentIndexes.empty()) return false;
    endWord(true);
    return true;
}

bool LineDrawer::ClearWord() {
    if (!AcceptsInput() || currentIndexes.empty()) return false;
    endWord(false);
    return true;
}

void LineDrawer::followPointer(engine::Vector2 pointer, TextPreViewUI* preview) {
    const bool inside = m_InputBoardRT == nullptr || m_InputBoardRT->containsWorldPoint(pointer);
    if (inside) {
        isDragging = true;
        if (preview != nullptr) preview->SetActive(true);
        mousePoint = engine::Vector3(pointer, letterPositions.empty() ? 0.0f : letterPositions.front().z);
        int nearest = -1;
        float best = std::numeric_limits<float>::infinity();
        for (std::size_t s = 0; s < letterPositions.size(); ++s) {
            const float d = engine::Vector3::distance(mousePoint, letterPositions[s]);
            if (d < best) {  // strictly smaller: on a tie the lower slot stays
                best = d;
                nearest = static_cast<int>(s);
            }
        }
        if (nearest >= 0) {
            if (best < RADIUS) {
                const auto selected = std::find(currentIndexes.begin(), currentIndexes.end(), nearest);
                if (currentIndexes.size() >= 2 && currentIndexes[currentIndexes.size() - 2] == nearest) {
                    // Back over the previous letter: the last one is taken off.
                    if (m_InputBoard != nullptr) m_InputBoard->LetterDeselected(currentIndexes.back());
                    currentIndexes.pop_back();
                    if (preview != nullptr) preview->SetIndexes(currentIndexes);
                } else if (selected == currentIndexes.end()) {
                    if (m_InputBoard != nullptr) m_InputBoard->LetterSelected(nearest);
                    currentIndexes.push_back(nearest);
                    if (preview != nullptr) preview->SetIndexes(currentIndexes);
                }
            }
            BuildPoints();
        }
    }
}

void LineDrawer::update() {
    const engine::Input& input = engine().input();
    TextPreViewUI* preview = textPreview;
    if (preview == nullptr && TextPreViewUI::HasInstance()) preview = TextPreViewUI::Instance();

    // The compliment alone holds no swipe up while words are left: one made while it shows, or under
    // way when it comes, goes on and counts, as words typed meanwhile do (a quick player's next word
    // comes during it). After the last word the wheel rests until the clear.
    const WordRegion* grid = wordRegion != nullptr ? wordRegion : WordRegion::Instance();
    const bool swipesGoOn = BlockedOnlyByCompliment() && grid != nullptr && !grid->AllWordsShown();
    if (!AcceptsInput() && !swipesGoOn) {
        // Under an overlay the drag is over: a release there submits nothing, and the finger must
        // lift and press again before the wheel follows it.
        if (isDragging || !currentIndexes.empty()) DropWord();
        _awaitingPress = true;
        return;
    }
    if (_awaitingPress) {
        if (!input.pointerDown()) return;
        _awaitingPress = false;
    }

    if (input.pointerDown() && _typing) {
        // A press while a typed word stands carries the word on: the finger goes on from its
        // last letter.
        _typing = false;
    } else if (input.pointerDown() && preview != nullptr) {
        preview->SetText("");
        preview->FadeIn();
    }

    if (_pointerStale && (!input.pointerHeld() || input.pointerPosition() != _stalePointer))
        _pointerStale = false;
    if (input.pointerHeld() && !_pointerStale) {
        // A quick swipe may press and move on within one frame: the letter under the press point
        // is taken first, then the pointer is followed to where it is now.
        if (input.pointerDown() && input.pressPosition() != input.pointerPosition())
            followPointer(input.pressPosition(), preview);
        followPointer(input.pointerPosition(), preview);
    }

    if (input.pointerUp()) {
        if (isDragging) {
            WordRegion* grid = wordRegion != nullptr ? wordRegion : WordRegion::Instance();
            const std::string word = preview != nullptr ? preview->GetText() : std::string();
            // The selection is handed over as it stands; the grid hands it back for the animations.
            const std::vector<int> submitted = currentIndexes;
            if (grid != nullptr) grid->CheckAnswer(word, submitted);
        }
        isDragging = false;
        currentIndexes.clear();
        clearLine();
        if (m_InputBoard != nullptr) m_InputBoard->LetterSelected(-1);
    }

    if (points.size() >= 2 && isDragging) {
        positions = SmoothCurve(points);
        if (lineRenderer != nullptr) lineRenderer->setPoints(positions);
    }
}

}  // namespace Quenlit::Glyphwell::UI
