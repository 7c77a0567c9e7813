#include "services/log/SecretMasking.h"

#include <gtest/gtest.h>

namespace {

// The one rule both network log lines print through: any key holding "token" or "password", in
// any case and at any depth, has its value masked; empty text and null stay as they are, and
// an object or array under such a key is looked into rather than masked whole.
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
                  } },
    };
    const nlohmann::json expected = {
        { "head", { { "token", "<masked>" }, { "id", "storeOpSignin" }, { "Token", "" } } },
        { "body", {
                      { "password", "<masked>" },
                      { "deviceToken", "<masked>" },
                      { "sysUserName", "demo" },
                      { "account", { { "newPassWord", "<masked>" }, { "accessTOKENs", nullptr } } },
                      { "list", { { { "refresh_token", "<masked>" } }, "token", { { "tokens", { "a", "b" } } } } },
                  } },
    };
    EXPECT_EQ(jsonWithSecretsMasked(given), expected);
    EXPECT_EQ(jsonWithSecretsMasked("a password"), "a password") << "only keys name secrets";
    for (const char* key : { "tok", "pass", "passwd", "t0ken" })
        EXPECT_FALSE(isSecretLogKey(key)) << key;
}

} // namespace
