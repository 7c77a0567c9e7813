#include "services/log/SecretMasking.h"

#include <gtest/gtest.h>

namespace {

// The one rule every log line prints secrets through: any key holding "token" or "password", in
// any case and at any depth, has its value masked whatever its type (an array or object under
// such a key whole, nothing of it printed); empty text and null stay as they are.
TEST(SecretMaskingTest, EveryKeyNamingATokenOrPasswordIsMaskedAtAnyDepth)
{
    const nlohmann::json given = {
        { "head", { { "token", "5ad0f3e1" }, { "id", "storeOpSignin" }, { "Token", "" } } },
        { "body", {
                      { "password", "E10ADC39" },
                      { "deviceToken", "0FA0" },
                      { "sysUserName", "demo" },
                      { "account", { { "newPassWord", 123456 }, { "accessTOKENs", nullptr } } },
                      { "list", { { { "refresh_token", true } }, "token", { { "tokens", { "a", "b" } } } } },
                      { "sessionToken", { { "value", "9f3c" }, { "expires", 3600 } } },
                      { "passwordHistory", { { { "digest", "E10ADC39" } } } },
                      { "pushTokens", nlohmann::json::array() },
                  } },
    };
    const nlohmann::json expected = {
        { "head", { { "token", "<masked>" }, { "id", "storeOpSignin" }, { "Token", "" } } },
        { "body", {
                      { "password", "<masked>" },
                      { "deviceToken", "<masked>" },
                      { "sysUserName", "demo" },
                      { "account", { { "newPassWord", "<masked>" }, { "accessTOKENs", nullptr } } },
                      { "list", { { { "refresh_token", "<masked>" } }, "token", { { "tokens", "<masked>" } } } },
                      { "sessionToken", "<masked>" },
                      { "passwordHistory", "<masked>" },
                      { "pushTokens", "<masked>" },
                  } },
    };
    EXPECT_EQ(jsonWithSecretsMasked(given), expected);
    EXPECT_EQ(jsonWithSecretsMasked("a password"), "a password") << "only keys name secrets";
    for (const char* key : { "tok", "pass", "passwd", "t0ken" })
        EXPECT_FALSE(isSecretLogKey(key)) << key;
    EXPECT_EQ(jsonWithSecretsMasked(nlohmann::json::array({ { { "token", { 1, 2 } } } })), nlohmann::json::array({ { { "token", "<masked>" } } }))
        << "a secret inside an array at the top";
}

// A single secret the log names (a token set, a device token) goes through the same rule.
TEST(SecretMaskingTest, ASingleSecretIsMaskedByTheSameRule)
{
    EXPECT_EQ(maskedSecret(std::nullopt), "(null)");
    EXPECT_EQ(maskedSecret(std::string()), "");
    EXPECT_EQ(maskedSecret(std::string("5ad0f3e1c2b4")), "<masked>");
    for (const std::string secret : { "5ad0f3e1c2b4", "" })
        EXPECT_EQ(jsonWithSecretsMasked({ { "token", secret } })["token"], maskedSecret(secret)) << secret;
}

} // namespace
