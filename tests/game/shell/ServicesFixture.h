#pragma once
// A main scene with the services the shell's small features lean on: the home
// controller, the remote records (built-in values), the save data and the ad facade.
// Toy parts are built by each test on top.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/sdk/FirebaseAnalytics.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "game/resources/BuiltInRecords.h"
#include "game/shell/AdsController.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "support/EngineFixture.h"

namespace testsupport {

class ServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::AddBuiltInRecords();
        {
            engine::BuildScope build;
            auto* go = engine::GameObject::Create("Services");
            go->AddComponent<game::RegisteredSingletonInit>();
            home = go->AddComponent<game::HovantaController>();
            firebase = go->AddComponent<game::FirebaseController>();
            data = go->AddComponent<game::DataController>();
            ads = go->AddComponent<game::AdsController>();
            firebase->runningToyId = [] {
                auto* h = game::HovantaController::Instance();
                return h ? h->nameToySelect : std::string();
            };
            noAds = engine::GameObject::Create("PopupNoAds", go->transform());
            noAds->SetActive(false);
            home->PopupNoAds = noAds;
        }
        StepSeconds(1.5);  // remote records settled
        eventsBefore = engine::sdk::FirebaseSimulator::AnalyticsEvents().size();
        log.Clear();
    }

    // The "source" of each event of that name logged since the set-up.
    std::vector<std::string> Sources(const std::string& event) const {
        std::vector<std::string> out;
        const auto& all = engine::sdk::FirebaseSimulator::AnalyticsEvents();
        for (size_t i = eventsBefore; i < all.size(); ++i)
            if (const auto& e = all[i]; e.name == event)
                for (auto& p : e.parameters)
                    if (p.Name == "source") out.push_back(std::get<std::string>(p.Value));
        return out;
    }

    game::HovantaController* home = nullptr;
    game::FirebaseController* firebase = nullptr;
    game::DataController* data = nullptr;
    game::AdsController* ads = nullptr;
    engine::GameObject* noAds = nullptr;
    size_t eventsBefore = 0;
};

}  // namespace testsupport
