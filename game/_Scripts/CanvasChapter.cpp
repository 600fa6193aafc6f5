// The chapter-select screen.
#include "_Scripts/CanvasChapter.h"

#include <algorithm>

#include "_Scripts/Static.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
// Moves a strip of mode pages by finger, arrows or tabs and keeps the selected mode in step with
// the page. A drag shifts the strip live and remembers its last sideways direction; the drag's end
// turns that into a page step, which tweens the strip to its resting place. Page changes go
// through SetBottomButtons, which writes Static::s_gameMode and updates arrows and tabs.
// m_isMoving blocks new steps until the tween completes, while ShowPage ignores it and jumps.
bool IsLeftward(SwipeDirection d) {
    return d == SwipeDirection::Left || d == SwipeDirection::UpLeft || d == SwipeDirection::DownLeft;
}
bool IsRightward(SwipeDirection d) {
    return d == SwipeDirection::Right || d == SwipeDirection::UpRight || d == SwipeDirection::DownRight;
}
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void CanvasChapter::OnEnable() { SetGestureInput(true); }
void CanvasChapter::OnDisable() { SetGestureInput(false); }
void CanvasChapter::OnDestroy() { SetGestureInput(false); }

// Unsubscribing first keeps one set of handlers however often this is called with true.
void CanvasChapter::SetGestureInput(bool enable) {
    for (int id : m_gestureIds) Gestures::Unsubscribe(id);
    m_gestureIds.clear();
    if (!enable) return;
    Ref<CanvasChapter> self(this);
    auto on = [self](void (CanvasChapter::*handler)(const GestureEvent&)) {
        return [self, handler](const GestureEvent& e) {
            if (CanvasChapter* c = self.get()) (c->*handler)(e);
        };
    };
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::Drag, on(&CanvasChapter::OnDrag)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::DragEnd, on(&CanvasChapter::OnDragEnd)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::DragStart, on(&CanvasChapter::OnDragStart)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::TouchStart, on(&CanvasChapter::OnTouchStart)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::TouchUp, on(&CanvasChapter::OnTouchUp)));
}

// The finger in canvas units across the width (the screens are laid out 750 units wide).
Vec2 CanvasChapter::Finger(const GestureEvent& gesture) { return gesture.position * Vec2{750, 1334}; }

// Sets the point the first drag step is measured from; without it the strip would jump by the
// distance from the previous touch.
void CanvasChapter::OnTouchStart(const GestureEvent& gesture) {
    if (!gesture.pickedObject) return;
    m_prevPos = Finger(gesture);
}

// Works in steps since the last event: a move of 0.02 in gesture position is 15 units, so the
// strip goes +15 and the marker -4.5.
void CanvasChapter::OnDrag(const GestureEvent& gesture) {
    if (!gesture.pickedObject) return;
    const Vec2 finger = Finger(gesture);
    const float dx = finger.x - m_prevPos.x;
    if (RectTransform* strip = m_scrollPanel.get()) strip->SetAnchoredPosition(strip->anchoredPosition() + Vec2{dx, 0});
    // The tab marker runs against the finger at three tenths of its speed.
    if (RectTransform* on = m_imageOn.get()) on->SetAnchoredPosition(on->anchoredPosition() + Vec2{-0.3f * dx, 0});
    m_prevPos = finger;
    // Vertical swipes leave the stored direction alone, so the last sideways one decides the page.
    if (IsLeftward(gesture.swipe) || IsRightward(gesture.swipe)) m_lastDirection = gesture.swipe;
}

// Direction alone counts, not distance: a short leftward drag still asks for the next page.
void CanvasChapter::OnDragEnd(const GestureEvent& gesture) {
    if (!gesture.pickedObject) return;
    if (IsLeftward(m_lastDirection)) NextPage();
    else if (IsRightward(m_lastDirection)) PrevPage();
}

void CanvasChapter::NextPage() {
    if (m_isMoving) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Button");
    // On the last page the index stays put (3 of 4 pages), but the move still runs and pulls a
    // dragged strip back into place.
    m_scrollIndex = std::min(m_scrollIndex + 1, m_maxScrollIndex - 1);
    MoveToCurrent();
}

void CanvasChapter::PrevPage() {
    if (m_isMoving) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Button");
    m_scrollIndex = std::max(m_scrollIndex - 1, 0);
    MoveToCurrent();
}

// The index is not clamped here, so the caller must pass an existing page.
void CanvasChapter::MovePage(int index) {
    if (m_isMoving) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Button");
    m_scrollIndex = index;
    MoveToCurrent();
}

void CanvasChapter::MoveToCurrent() {
    SetBottomButtons(m_scrollIndex);
    // Normally the tween's completion clears this; without a strip there is no tween, so it is
    // cleared at once.
    m_isMoving = true;
    RectTransform* strip = m_scrollPanel.get();
    if (!strip) {
        m_isMoving = false;
        return;
    }
    Ref<CanvasChapter> self(this);
    // Page 2 rests at x = -1600, two page widths to the left.
    tween::AnchorPos(strip, {-kPageWidth * static_cast<float>(m_scrollIndex), kStripY}, 0.3)->OnComplete([self] {
        if (CanvasChapter* c = self.get()) c->m_isMoving = false;
    });
}

void CanvasChapter::ShowPage(int index) {
    m_scrollIndex = std::clamp(index, 0, std::max(0, m_maxScrollIndex - 1));
    SetBottomButtons(m_scrollIndex);
    if (RectTransform* strip = m_scrollPanel.get()) {
        // A page tween still running would keep writing the position and drag the strip off the
        // page set next.
        tween::Kill(strip);
        strip->SetAnchoredPosition({-kPageWidth * static_cast<float>(m_scrollIndex), kStripY});
    }
    // Cleared here instead of relying on the tween just killed; a flag left set would block the
    // arrows, tabs and drags.
    m_isMoving = false;
}

// Resets every tab, then marks one by hiding its button and showing its clicked image. Each list
// is checked against its own length, so a shorter one is allowed; a negative index only resets.
void CanvasChapter::SetBottomButtons(int index) {
    for (const auto& image : m_clickedImage) Show(image, false);
    for (const auto& button : m_buttonChapters)
        if (Button* b = button.get()) b->gameObject()->SetActive(true);

    struct Page {
        GameMode mode;
        bool left, right;
    };
    // The order must follow the GameMode values, because ShowPage is given a mode cast to an
    // index. The end pages hide the arrow that leads nowhere.
    static constexpr Page pages[4] = {{GameMode::Normal, false, true},
                                      {GameMode::DarkMode, true, true},
                                      {GameMode::Time, true, true},
                                      {GameMode::Christmas, true, false}};
    if (index >= 0 && index < 4) {
        const Page& p = pages[index];
        Static::s_gameMode = p.mode;
        Show(m_btnLeft, p.left);
        Show(m_btnRight, p.right);
    }
    if (index < 0) return;
    const size_t i = static_cast<size_t>(index);
    if (i < m_buttonChapters.size())
        if (Button* b = m_buttonChapters[i].get()) b->gameObject()->SetActive(false);
    if (i < m_clickedImage.size())
        if (GameObject* clicked = m_clickedImage[i].get()) {
            clicked->SetActive(true);
            RectTransform* on = m_imageOn.get();
            GameObject* tab = clicked->parent();
            // The marker slides to the x of the clicked image's parent, which also undoes the
            // shift a drag gave it.
            if (on && tab && tab->rectTransform()) tween::AnchorPosX(on, tab->rectTransform()->anchoredPosition().x, 0.3);
        }
    if (i < m_clickedIcon.size())
        if (Transform* icon = m_clickedIcon[i].get()) {
            // The earlier punch is ended first, so quick page changes do not stack punches on one
            // icon.
            tween::Kill(icon, true);
            tween::PunchScale(icon, {0.2f, 0.2f, 0}, 0.6, 10, 1)->SetEase(Ease::InSine);
        }
}
