// Scenes that event scripts open by name ("open probe"): each builds its windows and
// keeps them until the run ends.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ScriptScene {
    virtual ~ScriptScene() = default;
};

using SceneFactory = std::function<std::unique_ptr<ScriptScene>()>;

std::map<std::string, SceneFactory>& SceneRegistry();

struct SceneRegistration {
    SceneRegistration(const std::string& name, SceneFactory factory) { SceneRegistry()[name] = std::move(factory); }
};
