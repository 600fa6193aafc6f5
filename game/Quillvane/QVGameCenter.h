// The kit's multiplayer-match and sign-in service holder, and the callbacks such a service sends.
#pragma once

#include <string>

#include "Quillvane/QVSingleton.h"

class QVGameCenter : public QVSingleton<QVGameCenter> {};

class IQVGameCenter {
public:
    virtual ~IQVGameCenter() = default;
    virtual void MatchWasCancelled() = 0;
    virtual void MatchDidFailed() = 0;
    virtual void MatchReady() = 0;
    virtual void ReceiveData(const std::string& data, const std::string& playerID) = 0;
    virtual void PlayerStateChanged(const std::string& playerID, bool isConnected) = 0;
    virtual void AuthenticationChanged(bool authenticated) = 0;
};
