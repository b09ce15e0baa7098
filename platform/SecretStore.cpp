#include "platform/SecretStore.h"

#include "platform/Library.h"

#include <random>

#ifdef KAMBRIO_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace {

#ifdef KAMBRIO_HAVE_LIBSECRET

const char* const kWithout = "les mots de passe et clés ne sont pas gardés par le trousseau du bureau";

struct SecretApi {
    decltype(&::secret_password_store_sync) store = nullptr;
    decltype(&::secret_password_lookup_sync) lookup = nullptr;
    decltype(&::secret_password_clear_sync) clear = nullptr;
    decltype(&::secret_password_free) free = nullptr;
    void (*errorFree)(GError*) = nullptr;
};

const SecretApi* LoadSecretApi() {
    void* library = PlatformOpenLibrary(KAMBRIO_LIBSECRET_LIBRARY, kWithout);
    if (!library) return nullptr;
    static SecretApi api;
    bool complete = PlatformBind(library, KAMBRIO_LIBSECRET_LIBRARY, "secret_password_store_sync", api.store, kWithout);
    complete = complete && PlatformBind(library, KAMBRIO_LIBSECRET_LIBRARY, "secret_password_lookup_sync", api.lookup,
                                        kWithout);
    complete = complete &&
               PlatformBind(library, KAMBRIO_LIBSECRET_LIBRARY, "secret_password_clear_sync", api.clear, kWithout);
    complete = complete && PlatformBind(library, KAMBRIO_LIBSECRET_LIBRARY, "secret_password_free", api.free, kWithout);
    // GLib comes with the library.
    complete = complete && PlatformBind(library, KAMBRIO_LIBSECRET_LIBRARY, "g_error_free", api.errorFree, kWithout);
    return complete ? &api : nullptr;
}

// One attribute, the reference, so that each secret is found by it alone.
const SecretSchema kSchema = {
    "fr.kambrio.Secret",
    SECRET_SCHEMA_NONE,
    {{"reference", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

class DesktopSecrets : public PlatformSecretStore {
public:
    bool Available() override {
        const SecretApi* api = Api();
        if (!api) return false;
        GError* error = nullptr;
        gchar* found = api->lookup(&kSchema, nullptr, &error, "reference", "", nullptr);
        if (found) api->free(found);
        const bool answered = error == nullptr;
        if (error) api->errorFree(error);
        return answered;
    }
    bool Store(const std::string& reference, const std::string& label, const std::string& secret) override {
        const SecretApi* api = Api();
        if (!api) return false;
        GError* error = nullptr;
        const bool stored = api->store(&kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                       &error, "reference", reference.c_str(), nullptr);
        if (error) api->errorFree(error);
        return stored && !error;
    }
    std::optional<std::string> Lookup(const std::string& reference) override {
        const SecretApi* api = Api();
        if (!api) return std::nullopt;
        GError* error = nullptr;
        gchar* found = api->lookup(&kSchema, nullptr, &error, "reference", reference.c_str(), nullptr);
        if (error) api->errorFree(error);
        if (!found) return std::nullopt;
        std::string secret = found;
        api->free(found); // wipes it
        return secret;
    }
    bool Remove(const std::string& reference) override {
        const SecretApi* api = Api();
        if (!api) return false;
        GError* error = nullptr;
        const bool removed = api->clear(&kSchema, nullptr, &error, "reference", reference.c_str(), nullptr);
        if (error) api->errorFree(error);
        return removed;
    }

private:
    const SecretApi* Api() {
        if (!mLoaded) {
            mLoaded = true;
            mApi = LoadSecretApi();
        }
        return mApi;
    }
    bool mLoaded = false;
    const SecretApi* mApi = nullptr;
};

#else

// Built without libsecret: no store, said as such to whoever needs one.
class DesktopSecrets : public PlatformSecretStore {
public:
    bool Available() override { return false; }
    bool Store(const std::string&, const std::string&, const std::string&) override { return false; }
    std::optional<std::string> Lookup(const std::string&) override { return std::nullopt; }
    bool Remove(const std::string&) override { return false; }
};

#endif

PlatformSecretStore* sSecrets = nullptr;

} // namespace

PlatformSecretStore& PlatformSecrets() {
    if (sSecrets) return *sSecrets;
    static DesktopSecrets desktop;
    return desktop;
}

void PlatformSetSecrets(PlatformSecretStore* store) {
    sSecrets = store;
}

std::string PlatformNewSecretReference() {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    std::string reference;
    for (int i = 0; i < 24; ++i)
        reference.push_back(kDigits[device() % 36]);
    return reference;
}
