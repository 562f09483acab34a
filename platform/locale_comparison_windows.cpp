// The code lists' comparison on Windows: the system's collation of the
// user's default locale.
#include "platform/locale_comparison.h"

#include <windows.h>

#include "text/cp1252.h"
#include "platform/messages.h"
#include "text/error.h"

namespace tt {

struct LocaleComparison::Impl {
    // Working buffers, kept so that sort keys need no new memory each time.
    std::u16string decoded;
    std::u16string decodedOther;
    std::string key;
};

namespace {

constexpr DWORD kIgnoreCase = NORM_IGNORECASE;

const wchar_t* wide(const std::u16string& text)
{
    return reinterpret_cast<const wchar_t*>(text.data());
}

int asLength(std::size_t size)
{
    return static_cast<int>(size);
}

}  // namespace

LocaleComparison::LocaleComparison() : impl_(std::make_unique<Impl>()) {}

LocaleComparison::~LocaleComparison() = default;
LocaleComparison::LocaleComparison(LocaleComparison&&) noexcept = default;
LocaleComparison& LocaleComparison::operator=(LocaleComparison&&) noexcept = default;

std::string_view LocaleComparison::sortKeyView(std::string_view text) const
{
    // The system refuses to map an empty text; its key sorts before all others.
    if (text.empty())
        return {};
    decodeCp1252Into(text, impl_->decoded);
    std::string& key = impl_->key;
    if (key.size() < 64)
        key.resize(64);
    for (;;) {
        const int written = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kIgnoreCase,
                                            wide(impl_->decoded), asLength(impl_->decoded.size()),
                                            reinterpret_cast<LPWSTR>(key.data()), asLength(key.size()),
                                            nullptr, nullptr, 0);
        if (written > 0)
            return std::string_view(key.data(), static_cast<std::size_t>(written) - 1);  // no final 0
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            throw Error(messages::noSortKey(text));
        // Asked without a buffer, the system tells the size it needs.
        const int needed = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kIgnoreCase,
                                           wide(impl_->decoded), asLength(impl_->decoded.size()),
                                           nullptr, 0, nullptr, nullptr, 0);
        if (needed <= asLength(key.size()))
            throw Error(messages::noSortKey(text));
        key.resize(static_cast<std::size_t>(needed));
    }
}

int LocaleComparison::compare(std::string_view a, std::string_view b) const
{
    decodeCp1252Into(a, impl_->decoded);
    decodeCp1252Into(b, impl_->decodedOther);
    const int result = ::CompareStringEx(LOCALE_NAME_USER_DEFAULT, kIgnoreCase,
                                         wide(impl_->decoded), asLength(impl_->decoded.size()),
                                         wide(impl_->decodedOther), asLength(impl_->decodedOther.size()),
                                         nullptr, nullptr, 0);
    if (result == 0)
        throw Error(messages::noComparison(a, b));
    return result - CSTR_EQUAL;
}

}  // namespace tt
