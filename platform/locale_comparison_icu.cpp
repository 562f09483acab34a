// The code lists' comparison on Linux: an ICU collator.
#include "platform/locale_comparison.h"

#include <cstdint>
#include <unicode/coll.h>

#include "platform/collation_locale.h"
#include "text/cp1252.h"
#include "platform/messages.h"
#include "text/error.h"

namespace tt {

struct LocaleComparison::Impl {
    std::unique_ptr<icu::Collator> collator;
    // Working buffers, kept so that sort keys need no new memory each time.
    std::u16string decoded;
    std::u16string decodedOther;
    std::string key;
};

namespace {

std::unique_ptr<icu::Collator> createCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(collationLocale(icu::Locale::getDefault()), status));
    if (U_SUCCESS(status) && collator)
        collator->setAttribute(UCOL_STRENGTH, UCOL_SECONDARY, status);
    if (U_FAILURE(status) || !collator)
        throw Error(messages::noCollation(u_errorName(status)));
    return collator;
}

int32_t asLength(std::size_t size)
{
    return static_cast<int32_t>(size);
}

}  // namespace

LocaleComparison::LocaleComparison() : impl_(std::make_unique<Impl>())
{
    impl_->collator = createCollator();
}

LocaleComparison::~LocaleComparison() = default;
LocaleComparison::LocaleComparison(LocaleComparison&&) noexcept = default;
LocaleComparison& LocaleComparison::operator=(LocaleComparison&&) noexcept = default;

std::string_view LocaleComparison::sortKeyView(std::string_view text) const
{
    decodeCp1252Into(text, impl_->decoded);
    std::string& key = impl_->key;
    if (key.size() < 64)
        key.resize(64);
    for (;;) {
        const int32_t needed = impl_->collator->getSortKey(
            impl_->decoded.data(), asLength(impl_->decoded.size()),
            reinterpret_cast<uint8_t*>(key.data()), asLength(key.size()));
        if (needed <= 0)
            throw Error(messages::noSortKey(text));
        if (static_cast<std::size_t>(needed) <= key.size())
            return std::string_view(key.data(), static_cast<std::size_t>(needed) - 1);  // no final 0
        key.resize(static_cast<std::size_t>(needed));
    }
}

int LocaleComparison::compare(std::string_view a, std::string_view b) const
{
    decodeCp1252Into(a, impl_->decoded);
    decodeCp1252Into(b, impl_->decodedOther);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = impl_->collator->compare(
        impl_->decoded.data(), asLength(impl_->decoded.size()),
        impl_->decodedOther.data(), asLength(impl_->decodedOther.size()), status);
    if (U_FAILURE(status))
        throw Error(messages::noComparison(a, b));
    return static_cast<int>(result);
}

}  // namespace tt
