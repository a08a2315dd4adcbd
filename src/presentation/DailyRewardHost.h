#pragma once

#include <cstdint>
#include <string>

// What the daily reward pop-up and the video routing need of the daily streak, the player
// state, the rewarded videos and the menu, which all live above them. The menu implements it
// and the scene hands it over.
class DailyRewardHost {
  public:
    virtual ~DailyRewardHost() = default;

    // Today's offer: claimed (plain or doubled) or not yet.
    virtual bool IsOfferClaimed() = 0;
    virtual void MarkOfferClaimed() = 0;
    // Whether offer (a text naming one offer) is today's and still waits for its claim.
    virtual bool IsOfferOpen(const std::string& offer) = 0;
    // False when there is no player state to pay.
    virtual bool HasPlayer() = 0;
    // Keeps today's amount for a doubled claim; nothing without player state.
    virtual void SetOfferAmount(std::int32_t amount) = 0;
    // Pays amount as the daily reward; nothing without player state.
    virtual void Pay(std::int32_t amount) = 0;
    // The menu's balance drawn again, if the menu is open.
    virtual void ShowBalance() = 0;
    // Asks for the video that doubles today's amount, remembering which offer it doubles.
    virtual void AskDoubled() = 0;
    virtual bool IsVideoReady() = 0;
    // An amount as the balance shows it; empty without player state.
    virtual std::string AmountText(std::int32_t amount) = 0;
};
