// The desktop's secret store (the Secret Service of the session, through libsecret,
// loaded on first use): secrets the program keeps for the user, each under a reference
// of its own that documents hold in the secret's place. Tests put a double in its place.
#pragma once

#include <optional>
#include <string>

class PlatformSecretStore {
public:
    virtual ~PlatformSecretStore() = default;
    // Whether the store answers now (a run without a desktop session may have none).
    virtual bool Available() = 0;
    // Keeps the secret under the reference, replacing any; label is what the desktop's
    // keyring shows of it. false when it could not be kept.
    virtual bool Store(const std::string& reference, const std::string& label, const std::string& secret) = 0;
    // nullopt when there is none under the reference or the store does not answer.
    virtual std::optional<std::string> Lookup(const std::string& reference) = 0;
    virtual bool Remove(const std::string& reference) = 0;
};

// The store in use: the one set, else the desktop's.
PlatformSecretStore& PlatformSecrets();
// null puts the desktop's back.
void PlatformSetSecrets(PlatformSecretStore* store);

// A new reference: random, of letters and digits, never a secret's text.
std::string PlatformNewSecretReference();
