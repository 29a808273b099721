/*
 * Keeps one heap-allocated map from upper-cased keys to runtime values, made by ValueStoreCreate
 * and dropped by ValueStoreRelease. Every read goes through find, which answers null while no
 * store exists, and every write checks for the store first, so calls made before creation or after
 * release do nothing. The typed ValueGet overloads copy only a stored value of a matching kind.
 */
#include "core/value_store.h"

#include <map>
#include <memory>

#include "platform/os/system_info.h"
#include "runtime/text/text_util.h"

namespace vx::core {
namespace {

using Store = std::map<std::string, runtime::Value>;

std::unique_ptr<Store> g_store;

// Upper-casing gives the case-insensitive matching: "usr" and "USR" name the same entry.
std::string keyOf(std::string_view key) {
    return runtime::toUpper(key);
}

const runtime::Value* find(std::string_view key) {
    if (!g_store) {
        return nullptr;
    }
    const auto it = g_store->find(keyOf(key));
    return it == g_store->end() ? nullptr : &it->second;
}

}  // namespace

void ValueStoreCreate() {
    g_store = std::make_unique<Store>();
}

void ValueStoreRelease() {
    g_store.reset();
}

void ValuePut(std::string_view key, const runtime::Value& value) {
    if (g_store) {
        (*g_store)[keyOf(key)] = value;
    }
}

void ValueGet(std::string_view key, runtime::Value& variable) {
    if (const runtime::Value* stored = find(key)) {
        variable = *stored;
    }
}

void ValueGet(std::string_view key, std::int16_t& variable) {
    const runtime::Value* stored = find(key);
    if (stored == nullptr) {
        return;
    }
    // An int16 is copied as is, and an int32 only within -32768..32767, so a stored 40000 leaves
    // the variable unchanged.
    if (const auto* small = std::get_if<std::int16_t>(stored)) {
        variable = *small;
    } else if (const auto* wide = std::get_if<std::int32_t>(stored);
               wide != nullptr && *wide >= INT16_MIN && *wide <= INT16_MAX) {
        variable = static_cast<std::int16_t>(*wide);
    }
}

void ValueGet(std::string_view key, std::string& variable) {
    const runtime::Value* stored = find(key);
    if (const auto* text = stored == nullptr ? nullptr : std::get_if<std::string>(stored)) {
        variable = *text;
    }
}

void ValueRemove(std::string_view key) {
    if (g_store) {
        g_store->erase(keyOf(key));
    }
}

void ComputerName(std::string& name) {
    const std::string reported = platform::os::computerName();
    name = reported.empty() ? std::string(255, ' ') : reported;
}

}  // namespace vx::core
