/*
 * Builds the letter wheel for a level and translates between slots, which the player touches, and
 * tiles, which are kept in letter order. Load sets up the tiles, the slot positions and the
 * starting arrangement, then passes the level's words to the grid and the bonus-word box. The
 * permutation in indexes links the two orders: GetPanWord spells the wheel from it, placeTiles
 * moves the tiles by it and TileInSlot looks tiles up through it. Whatever changes indexes must
 * therefore call GetPanWord and placeTiles afterwards, as Load and Shuffle do.
 */
#include "game/board/InputBoardUI.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "anvil/common/utilities/Helpers.h"
#include "anvil/common/utilities/ObjectPooler.h"
#include "anvil/common/utilities/Sfmt.h"
#include "game/board/BoardSeams.h"
#include "game/board/LetterUI.h"
#include "game/board/LineDrawer.h"
#include "game/board/TextPreViewUI.h"
#include "game/board/WordRegion.h"

namespace Quenlit::Glyphwell::UI {

namespace {
using LetterPool = Quenlit::Glyphwell::Utilities::ObjectPooler<LetterUI, std::int32_t>;

// Fisher–Yates from the last position down to the second, each swapped with a uniformly drawn
// position at or before it. `draw(k)` is uniform in [0, k).
template <class Draw>
void fisherYates(std::vector<int>& v, Draw&& draw) {
    // For five entries i runs 4, 3, 2, 1; for none or one the body is skipped. Drawing from i + 1
    // values includes i itself, so an entry may stay where it is.
    for (std::size_t i = v.size(); i-- > 1;) {
        const std::size_t j = static_cast<std::size_t>(draw(static_cast<int>(i + 1)));
        std::swap(v[i], v[j]);
    }
}
}  // namespace

// The generator is seeded with n itself, so wheels of equal size start in the same order whatever
// their letters are. A negative n counts as 0 and gives an empty permutation.
std::vector<int> InputBoardUI::StartingPermutation(int n) {
    std::vector<int> perm(static_cast<std::size_t>(std::max(n, 0)));
    std::iota(perm.begin(), perm.end(), 0);
    Quenlit::Anvil::Common::Utilities::SfmtRandom rng(static_cast<std::uint32_t>(std::max(n, 0)));
    fisherYates(perm, [&rng](int k) { return rng.next(k); });
    return perm;
}

// An empty word list leaves the current wheel untouched, and a missing template or centre throws
// before anything has changed. After that the order matters: tiles and slot positions must exist
// before the arrangement can be applied to them.
void InputBoardUI::Load(const std::vector<std::string>& a_lstWordList,
                        const std::vector<std::string>& a_lstBonusWords,
                        const std::vector<std::string>& a_lstWordsAlreadyDetected,
                        const std::vector<std::string>& a_lstBonusWordsAlreadyDetected,
                        const std::vector<char>& a_lstletters, int a_iBonusLetterLine, int a_iBonusLetters,
                        std::int64_t a_fBonus) {
    if (a_lstWordList.empty()) return;
    if (m_Letter == nullptr || m_CenterAnchor == nullptr)
        throw std::logic_error("InputBoardUI: the tile template and the centre are set with the scene");
    const std::int32_t key = m_Letter->gameObject().instanceId();
    // The template is registered again when the pool no longer knows its key, even if this wheel
    // was set up before.
    if (!m_bInited || !LetterPool::ContainsKey(key)) {
        LetterPool::SetBaseObject(key, m_Letter);
        m_bInited = true;
    }
    m_strAllLetterWord = a_lstletters;
    m_iLetters = static_cast<int>(a_lstletters.size());
    const std::size_t n = a_lstletters.size();

    // The old tiles go back before new ones are taken, so the pool can hand the same ones out
    // again. Their scale is reset first, as a selection or answer animation may have left it
    // changed.
    for (LetterUI* tile : m_Letters) {
        tile->ResetScale();
        tile->Hide();
        LetterPool::ReturnToPool(key, tile);
    }
    m_Letters.clear();
    for (std::size_t i = 0; i < n; ++i) {
        LetterUI* tile = LetterPool::RetrieveFromPool(key);
        tile->Show();
        m_Letters.push_back(tile);
    }

    m_letterLocalPositions.clear();
    m_letterPositions.clear();
    const engine::RectTransform& centre = m_CenterAnchor->transform();
    for (std::size_t s = 0; s < n; ++s) {
        // Slots run counter-clockwise from the top: with four letters they sit at 90, 180, 270 and
        // 360 degrees, so slot 1 at radius 10 is at about (-10, 0). With no letters the loop is
        // skipped and nothing is divided by zero.
        const float a = (90.0f + static_cast<float>(s) * 360.0f / static_cast<float>(n)) * engine::kDeg2Rad;
        const engine::Vector3 local{m_Radius * std::cos(a), m_Radius * std::sin(a), 0};
        // The local position places the tile under the centre; the world position serves the line
        // drawer and must be recomputed when the centre moves, see RefreshSlotPositions.
        m_letterLocalPositions.push_back(local);
        m_letterPositions.push_back(engine::Vector3(centre.transformPoint(local.xy()), 0));
    }
    LineDrawer* drawer = lineDrawer != nullptr ? lineDrawer : LineDrawer::instance;
    if (drawer != nullptr) {
        // A selection made on the old slots means nothing on the new ones (and may name slots the new
        // wheel does not have).
        drawer->CancelDrag();
        drawer->letterPositions = m_letterPositions;
    }

    auto& rng = Quenlit::Anvil::Common::Utilities::Helpers::getRNG();
    for (std::size_t i = 0; i < n; ++i) {
        LetterUI* tile = m_Letters[i];
        engine::GameObject& object = tile->gameObject();
        object.setParent(nullptr, false);
        object.setParent(m_CenterAnchor, false);
        engine::RectTransform& trt = object.transform();
        trt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        trt.setLocalScale(1.0f);
        // A slight tilt per tile makes the wheel look hand-placed.
        trt.setLocalRotation(static_cast<float>(rng.next(-10, 10)));
        tile->SetValue(
            std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(a_lstletters[i])))));
    }

    // GetPanWord and placeTiles both read indexes, so the permutation comes first. The tiles are
    // placed without animation, as a new level has no earlier arrangement to move from.
    indexes = StartingPermutation(m_iLetters);
    GetPanWord();
    placeTiles(false);

    WordRegion* grid = wordRegion != nullptr ? wordRegion : WordRegion::Instance();
    if (grid != nullptr)
        grid->Load(a_lstWordList, a_lstBonusWords, a_lstWordsAlreadyDetected, a_iBonusLetterLine,
                   a_iBonusLetters, a_fBonus);
    BoardSeams::Get().LoadBonusWords(a_lstBonusWordsAlreadyDetected);
}

// Spells the wheel in slot order: letters C, A, T with indexes 2, 0, 1 give "TCA". panWord keeps
// the case of the level's letters, while the preview gets capitals. The indexes are not
// range-checked here, so each must be below the number of letters.
void InputBoardUI::GetPanWord() {
    panWord.clear();
    for (int i : indexes) panWord.push_back(m_strAllLetterWord[static_cast<std::size_t>(i)]);
    std::string upperWord = panWord;
    for (char& c : upperWord) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    TextPreViewUI* preview = textPreview;
    if (preview == nullptr && TextPreViewUI::HasInstance()) preview = TextPreViewUI::Instance();
    if (preview != nullptr) preview->word = upperWord;
}

// Slot s receives tile indexes[s]; m_Letters itself is not reordered, so a letter's tile stays the
// same through every shuffle.
void InputBoardUI::placeTiles(bool animated) {
    for (std::size_t s = 0; s < indexes.size(); ++s) {
        const std::size_t letter = static_cast<std::size_t>(indexes[s]);
        if (letter < m_Letters.size()) m_Letters[letter]->SetPosition(m_letterLocalPositions[s], animated);
    }
}

void InputBoardUI::Shuffle() {
    // One letter has no other arrangement.
    if (indexes.size() < 2) return;
    // The order and the spelling are both kept, because two different orders can spell the same
    // wheel.
    const std::vector<int> before = indexes;
    const std::string word = panWord;
    // With a letter twice (S W E L L) a new order of the tiles may spell the same wheel (the two L
    // tiles swapped), which to the player is a button that did nothing: the letters must read
    // differently whenever they can.
    const bool canRead = std::any_of(m_strAllLetterWord.begin(), m_strAllLetterWord.end(),
                                     [this](char c) { return c != m_strAllLetterWord.front(); });
    // Draws until the result is acceptable. From A, A, B in order 0, 1, 2, the draw 1, 0, 2 still
    // reads "AAB" and is rejected, while 2, 0, 1 reads "BAA" and is taken. With equal letters
    // throughout, canRead is false and a changed order is enough; without that exception the loop
    // would not end.
    do {
        // uniform_int_distribution includes its upper bound, hence k - 1 to match the half-open
        // range that fisherYates expects.
        fisherYates(indexes,
                    [this](int k) { return std::uniform_int_distribution<int>(0, k - 1)(_shuffleRng); });
        // panWord must be rebuilt on each try, since the loop condition compares it.
        GetPanWord();
    } while (indexes == before || (canRead && panWord == word));
    placeTiles(true);
}

void InputBoardUI::SeedShuffle(std::uint32_t seed) {
    _shuffleRng.seed(seed);
}

// Recomputes the world positions from the stored local ones. Unlike Load it does not cancel a
// drag, because the slots keep their numbers and count.
void InputBoardUI::RefreshSlotPositions() {
    if (m_CenterAnchor == nullptr) return;
    const engine::RectTransform& centre = m_CenterAnchor->transform();
    for (std::size_t s = 0; s < m_letterLocalPositions.size() && s < m_letterPositions.size(); ++s)
        m_letterPositions[s] = engine::Vector3(centre.transformPoint(m_letterLocalPositions[s].xy()), 0);
    LineDrawer* drawer = lineDrawer != nullptr ? lineDrawer : LineDrawer::instance;
    // The drawer's positions are replaced only when it holds the same number of slots, so a
    // selection in progress cannot end up naming a slot that is gone.
    if (drawer != nullptr && drawer->letterPositions.size() == m_letterPositions.size())
        drawer->letterPositions = m_letterPositions;
}

// Checks both steps, slot to letter and letter to tile, so callers may pass any slot number and
// need to test for null alone.
LetterUI* InputBoardUI::TileInSlot(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= indexes.size()) return nullptr;
    const std::size_t letter = static_cast<std::size_t>(indexes[static_cast<std::size_t>(slot)]);
    return letter < m_Letters.size() ? m_Letters[letter] : nullptr;
}

// The comparison ignores case. In "LSELW" the letter l gives slot 0, and with slot 0 in used it
// gives slot 3; a caller tracing a word with a double letter adds each returned slot to used
// before asking again.
int InputBoardUI::SlotOfLetter(char letter, const std::vector<int>& used) const {
    const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (std::size_t s = 0; s < panWord.size(); ++s) {
        if (static_cast<char>(std::toupper(static_cast<unsigned char>(panWord[s]))) != want) continue;
        if (std::find(used.begin(), used.end(), static_cast<int>(s)) != used.end()) continue;
        return static_cast<int>(s);
    }
    return -1;
}

// A negative index means that the selection is cleared, so it plays the deselect animation on
// every tile rather than selecting one.
void InputBoardUI::LetterSelected(int a_iIndex) {
    if (a_iIndex < 0) {
        for (LetterUI* tile : m_Letters) tile->DoDeselectAnimation();
        return;
    }
    if (LetterUI* tile = TileInSlot(a_iIndex)) tile->DoSelectedAnimation();
}

void InputBoardUI::LetterDeselected(int a_iIndex) {
    if (LetterUI* tile = TileInSlot(a_iIndex)) tile->DoDeselectAnimation();
}

// Takes slots, not letter indexes, and skips those without a tile.
void InputBoardUI::CorrectInput(const std::vector<int>& currentIndexes) {
    for (int s : currentIndexes)
        if (LetterUI* tile = TileInSlot(s)) tile->DoCorrectInputAnimation();
}

void InputBoardUI::WorngInput(const std::vector<int>& currentIndexes) {
    for (int s : currentIndexes)
        if (LetterUI* tile = TileInSlot(s)) tile->DoWrongInputAnimation();
}

void InputBoardUI::LevelClear() {
    BoardSeams::Get().OnLevelClear();
}

}  // namespace Quenlit::Glyphwell::UI
