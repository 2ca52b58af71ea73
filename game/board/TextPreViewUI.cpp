/*
 * Holds the word being formed and mirrors it to the text object and the row of letter tiles;
 * SetIndexes also fits the plate to it. New text is stored before anything is drawn, and SetActive
 * reads that stored text, so the text has to be set first or the preview stays hidden. The state
 * colours touch only the plate image, while opacity belongs to the content group: FadeOut lowers
 * it through a tween that calls OnUpdate, and FadeIn stops that tween.
 */
#include "game/board/TextPreViewUI.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/FontMetrics.h"
#include "game/board/LetterUI.h"

namespace Quenlit::Glyphwell::UI {

namespace {
constexpr double FADE_OUT_SECONDS = 0.4;
}

void TextPreViewUI::initialize() {
    SingletonBehaviour::initialize();
}

void TextPreViewUI::awake() {
    SingletonBehaviour::awake();
    // The preview is hidden most of the time, so it registers itself instead of waiting to be
    // found among the active objects.
    if (!HasInstance()) setInstance(this);
}

void TextPreViewUI::SetText(const std::string& textStr) {
    _text = textStr;
    if (m_Text != nullptr) m_Text->setText(textStr);
    SetuUpLetters(textStr);
}

// Slots outside the word are skipped: with the word STONE, slots 2, 7, 0 give OS. The plate is
// resized after SetText because preferredWidth must be read from the new text; SetText on its own
// leaves the plate's width as it was.
void TextPreViewUI::SetIndexes(const std::vector<int>& slots) {
    std::string t;
    t.reserve(slots.size());
    for (int s : slots)
        if (s >= 0 && static_cast<std::size_t>(s) < word.size())
            t.push_back(word[static_cast<std::size_t>(s)]);
    SetText(t);
    if (backgroundRT != nullptr && m_Text != nullptr) {
        engine::Vector2 size = backgroundRT->sizeDelta();
        backgroundRT->setSizeDelta({m_Text->preferredWidth() + plateExtraWidth, size.y});
    }
}

void TextPreViewUI::SetuUpLetters(const std::string& textStr) {
    if (m_BG != nullptr) m_BG->setActive(!textStr.empty());
    // The tiles share the text's width equally, in a row over it (measured with the text's own font
    // and size), so the plate sized from the text holds them.
    const std::size_t shown = std::min(textStr.size(), m_Letters.size());
    const float width =
        m_Text != nullptr
            ? m_Text->engine().fontMetrics().measure(textStr, m_Text->font(), m_Text->fontSize()).x
            : 0;
    // Only existing tiles share the width: four letters measuring 120 get 30 each, at x -45, -15,
    // 15 and 45. Letters beyond the last tile get no tile. The test on shown keeps an empty word
    // from dividing by zero.
    const float each = shown > 0 ? width / static_cast<float>(shown) : 0;
    for (std::size_t k = 0; k < m_Letters.size(); ++k) {
        LetterUI* tile = m_Letters[k];
        if (tile == nullptr) continue;
        if (k < textStr.size()) {
            tile->SetValue(std::string(1, textStr[k]));
            tile->Show();
            if (m_Text != nullptr) {
                engine::RectTransform& rt = tile->transform();
                rt.setSizeDelta({each, rt.sizeDelta().y});
                rt.setAnchoredPosition(
                    {-width * 0.5f + each * (static_cast<float>(k) + 0.5f), rt.anchoredPosition().y});
            }
        } else {
            tile->Hide();
        }
    }
}

void TextPreViewUI::SetActive(bool isActive) {
    const bool on = isActive && !_text.empty();
    if (content != nullptr) content->setActive(on);
    gameObject().setActive(on);
}

void TextPreViewUI::stopValueAnimations() {
    if (_fade) {
        _fade->kill();
        _fade.reset();
    }
}

// Restores full opacity at once, with no tween. The running fade is killed first, or its next step
// would lower the alpha again.
void TextPreViewUI::FadeIn() {
    stopValueAnimations();
    SetDefaultColor();
    if (contentGroup != nullptr) contentGroup->setAlpha(1);
}

// Starts from full opacity whatever the group shows now, after killing an earlier fade so that two
// tweens never write the same alpha. The text and the active state are left as they are.
void TextPreViewUI::FadeOut() {
    stopValueAnimations();
    _fade = engine::tweenValue(1.0f, 0.0f, FADE_OUT_SECONDS, [this](float v) { OnUpdate(v); });
    _fade->setEase(engine::Ease::OutSine);
}

void TextPreViewUI::OnUpdate(float value) {
    if (contentGroup != nullptr) contentGroup->setAlpha(value);
}

void TextPreViewUI::Show() {
    gameObject().setActive(true);
}
void TextPreViewUI::Hide() {
    gameObject().setActive(false);
}

void TextPreViewUI::SetAnswerColor() {
    if (backgroundImage != nullptr) backgroundImage->setColor(answerColor);
}
void TextPreViewUI::SetValidColor() {
    if (backgroundImage != nullptr) backgroundImage->setColor(validColor);
}
void TextPreViewUI::SetWrongColor() {
    if (backgroundImage != nullptr) backgroundImage->setColor(wrongColor);
}
void TextPreViewUI::SetExistColor() {
    if (backgroundImage != nullptr) backgroundImage->setColor(existColor);
}
void TextPreViewUI::SetDefaultColor() {
    if (backgroundImage != nullptr) backgroundImage->setColor(defaultColor);
}

engine::Color TextPreViewUI::CurrentColor() const {
    return backgroundImage != nullptr ? backgroundImage->color() : defaultColor;
}

float TextPreViewUI::Opacity() const {
    return contentGroup != nullptr ? contentGroup->alpha() : 1.0f;
}

// Takes the rectangle's centre, not its pivot, into world space; without a text rectangle the
// component's own one stands in.
engine::Vector2 TextPreViewUI::FlyOrigin() const {
    const engine::RectTransform& rt = textRT != nullptr ? *textRT : transform();
    return rt.transformPoint(rt.rect().center());
}

engine::Vector2 TextPreViewUI::TextWorldScale() const {
    const engine::RectTransform& rt = textRT != nullptr ? *textRT : transform();
    return rt.lossyScale();
}

}  // namespace Quenlit::Glyphwell::UI
