// The count-up popup.
#include "PopupGetFishes.h"

#include <algorithm>
#include <limits>

#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/text/Format.h"

using namespace engine;

namespace {
// Carries a payout from SetData, which fixes the amount and builds the tween timeline, through
// Land for each arriving fish, to Finish at the timeline's end. The number on display, m_shown,
// runs separately from the stored hint count, which changes once, in Finish, under the m_paid
// guard. The tween callbacks hold a Ref instead of a raw pointer and do nothing when it no longer
// resolves.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
}  // namespace

void PopupGetFishes::SetData(int rewardCount, std::function<void()> callback) {
    if (m_seq) {
        // A second payout while this one counts is added to its end; none is lost.
        if (!m_paid) {
            // The fish in flight keep the share set by the first call, and Finish shows the added
            // amount. With 25 hints and ten fish, 20 are counted on landing; 7 more make the total
            // 32, so Finish counts the last 12.
            m_rewardCount = SaturatingAdd(m_rewardCount, rewardCount);
            if (callback) {
                std::function<void()> first = std::move(m_done);
                // The earlier callback is wrapped inside the new one, so they run in the order of
                // the calls. It may be empty, hence the test.
                m_done = [first = std::move(first), callback = std::move(callback)] {
                    if (first) first();
                    callback();
                };
            }
        }
        return;
    }
    m_rewardCount = rewardCount;
    m_done = std::move(callback);

    ObjectController* hub = ObjectController::Instance();
    GameObject* chapter = hub && hub->m_canvas.size() > 1 ? hub->m_canvas[1].get() : nullptr;
    if (chapter && chapter->activeSelf()) {
        if (GameObject* top = m_top.get()) top->SetActive(true);
        if (RectTransform* bottom = m_bottom.get()) bottom->gameObject()->SetActive(false);
    }
    // Clear of the bottom banner.
    if (RectTransform* bottom = m_bottom.get()) bottom->SetAnchoredPosition({0, 130});

    m_shown = Static::s_hintCount;
    ShowCount();

    // The fish shown: one per hint up to ten; a payout below one shows none and counts at the end.
    std::vector<Transform*> fishes;
    for (const auto& ref : m_fishes)
        if (Transform* t = ref.get()) fishes.push_back(t);
    const size_t n = rewardCount >= 1 ? std::min<size_t>(static_cast<size_t>(std::min(rewardCount, 10)), fishes.size()) : 0;
    // Whole division: 25 hints over ten fish give 2 each, and the 5 left over wait for Finish.
    m_each = n > 0 ? rewardCount / static_cast<int>(n) : 0;
    m_landed.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        fishes[i]->gameObject()->SetActive(true);
        fishes[i]->SetLocalScale({0, 0, 1});
    }

    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Hint");

    GameObject* top = m_top.get();
    // Chosen after the chapter check above, which may just have switched the top panel on.
    Transform* end = (top && top->activeSelf()) ? m_endPoint2.get() : m_endPoint.get();
    const Vec3 target = end ? end->position() : transform()->position();

    Ref<PopupGetFishes> self(this);
    m_seq = tween::Sequence();
    // All grow together, the first a little larger; then one leaves every 0.1 s, and the
    // timeline ends as the last one lands.
    for (size_t i = 0; i < n; ++i)
        m_seq->Insert(0, tween::Scale(fishes[i], i == 0 ? 2.1f : 2.0f, 0.5)->SetEase(Ease::OutBack));
    for (size_t i = 0; i < n; ++i) {
        // The first fish leaves at 0.8 s; the tenth leaves at 1.7 s and lands at 2.7 s.
        const double at = 0.7 + 0.1 * static_cast<double>(i + 1);
        m_seq->Insert(at, tween::Move(fishes[i], target, 1.0)->SetEase(Ease::InBack).OnComplete([self, i] {
            if (PopupGetFishes* p = self.get()) p->Land(i);
        }));
        m_seq->Insert(at, tween::Scale(fishes[i], 0.8f, 1.0)->SetEase(Ease::InBack));
    }
    // Without fish the timeline would have no length, so this pause keeps the count on screen
    // before Finish.
    if (n == 0) m_seq->AppendInterval(1.7);
    m_seq->SetTarget(self.As<Object>()).OnComplete([self] {
        if (PopupGetFishes* p = self.get()) p->Finish();
    });
}

void PopupGetFishes::Land(size_t fish) {
    // A fish counts once, which lets Finish call Land again for all of them.
    if (fish >= m_landed.size() || m_landed[fish]) return;
    m_landed[fish] = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Button");
    if (fish < m_fishes.size())
        if (Transform* t = m_fishes[fish].get()) t->gameObject()->SetActive(false);
    m_shown += m_each;
    ShowCount();
}

void PopupGetFishes::Finish() {
    if (m_paid) return;
    // Whatever the frame order at the end, every fish has landed before the rest is counted.
    for (size_t i = 0; i < m_landed.size(); ++i) Land(i);
    m_paid = true;
    // Adds what the landings left out; with no fish that is the whole reward.
    m_shown += static_cast<int64_t>(m_rewardCount) - static_cast<int64_t>(m_each) * static_cast<int64_t>(m_landed.size());
    ShowCount();
    Static::s_hintCount = SaturatingAdd(Static::s_hintCount, m_rewardCount);
    if (ObjectController* hub = ObjectController::Instance()) hub->SetHintText();
    Static::SaveUserData();
    if (m_done) {
        // Moved to a local first, so the member is already empty while the callback runs.
        std::function<void()> done = std::move(m_done);
        m_done = nullptr;
        done();
    }
    Close();
}

void PopupGetFishes::ShowCount() {
    const std::string text = Format("{0}", m_shown);
    for (Text* t : {m_textFishCount.get(), m_textFishCount2.get()})
        if (t) t->SetText(text);
}

void PopupGetFishes::OnDestroy() {
    if (m_seq) m_seq->Kill();
}
