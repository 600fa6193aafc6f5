// The watched-ad ladder.
#include "_Scripts/_Popup/PopupAdWatchBonus.h"

#include <charconv>

#include "_Scripts/Static.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Popup/PopupController.h"
#include "engine/text/Format.h"

using namespace engine;

namespace {
// The whole text must be one number in range: "120" gives 120, while "", "12a" or an overflowing
// value gives 0. InitData then sees a deadline that has passed, as long as the clock is not
// negative, and starts a new day.
int64_t ParseOrZero(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}
constexpr int64_t kDay = 86400;
}  // namespace

int64_t PopupAdWatchBonus::NextMidnight(int64_t now) {
    // The game clock starts at a UTC midnight, so midnights are whole multiples of a day.
    int64_t day = now / kDay;
    // Integer division rounds toward zero, so times before the clock's start need one day less: -1
    // gives day -1 and midnight 0, not 86400.
    if (now % kDay < 0) --day;
    // The result is strictly later than `now`: exactly at 86400 it is 172800, so a new countdown
    // never starts at zero.
    return (day + 1) * kDay;
}

// Hours are not wrapped at 24; 3661 seconds read 01:01:01.
std::string PopupAdWatchBonus::TimerText(int64_t remain) {
    return Format("{0:00}:{1:00}:{2:00}", remain / 60 / 60, remain / 60 % 60, remain % 60);
}

void PopupAdWatchBonus::Start() {
    for (size_t i = 0; i < m_rewardCount.size() && i < m_textReward.size(); ++i)
        if (Text* t = m_textReward[i].get()) t->SetText(Format("x{0}", m_rewardCount[i]));
    InitData();
}

void PopupAdWatchBonus::InitData() {
    GameData* data = GameData::Instance();
    const int64_t now = Static::NowTime();
    int64_t remain = ParseOrZero(data->DailyWatchAdTime()) - now;
    // The stored deadline has been reached, so the count restarts before it is read below, and the
    // next midnight is stored as decimal text.
    if (remain <= 0) {
        data->SetDailyWatchAdCount(0);
        const int64_t midnight = NextMidnight(now);
        remain = midnight - now;
        data->SetDailyWatchAdTime(Format("{0}", midnight));
    }
    // InitData runs again after each paid video; without this stop the old countdown would go on
    // writing the same timer text.
    if (m_coTimer.valid()) StopCoroutine(m_coTimer);
    m_coTimer = StartCoroutine(CoTimer(remain));

    const int c = data->DailyWatchAdCount();
    const int max = data->DailyWatchAdMaxCount();
    if (Text* t = m_textWatchedCount.get()) t->SetText(Format("({0}/{1})", c, max));
    if (Image* bar = m_imageProgress.get()) bar->SetFillAmount(max > 0 ? static_cast<float>(c) / static_cast<float>(max) : 0);
    // The count is also the index of the next step: at 2, checks 0 and 1 are on.
    for (size_t i = 0; i < m_imageRewardChecker.size(); ++i)
        if (GameObject* check = m_imageRewardChecker[i].get()) check->SetActive(static_cast<int64_t>(i) < c);
    const bool open = c < max;
    if (Button* button = m_buttonGetReward.get()) button->SetInteractable(open);
    if (GameObject* cover = m_buttonGetRewardCover.get()) cover->SetActive(!open);
}

Routine PopupAdWatchBonus::CoTimer(int64_t remainTime) {
    int64_t r = remainTime;
    // Zero is shown for a second too, so a start of 2 shows 2, 1, 0 and refreshes the popup after
    // three waits.
    while (r >= 0) {
        if (Text* t = m_textTimer.get()) t->SetText(TimerText(r));
        co_await WaitForSeconds{1.0};
        --r;
    }
    // This routine ends here; the fresh countdown that InitData starts must not stop it.
    m_coTimer = {};
    InitData();
}

void PopupAdWatchBonus::GetReward() {
    Ref<PopupAdWatchBonus> self(this);
    AdsManager::Instance()->ShowRewardVideo([self](bool rewarded) {
        if (PopupAdWatchBonus* p = self.get()) p->OnVideoResult(rewarded);
    });
}

void PopupAdWatchBonus::OnVideoResult(bool rewarded) {
    if (!rewarded) return;
    GameData* data = GameData::Instance();
    const int c = data->DailyWatchAdCount();
    // The count before this video picks the step, so the first video pays entry 0. Past the end of
    // the table nothing is paid or counted.
    if (c < 0 || static_cast<size_t>(c) >= m_rewardCount.size()) return;
    if (PopupController* pc = PopupController::Instance())
        pc->ShowBonus(BonusType::DailyWatchedAd, m_rewardCount[static_cast<size_t>(c)], nullptr);
    data->SetDailyWatchAdCount(c + 1);
    InitData();
}
