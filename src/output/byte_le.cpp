#include "output/byte_le.h"

void byte_le::al_limite() {
    if (limite_ < blocco_byte_) {
        limite_ = std::min(2 * limite_, blocco_byte_);
        // The bytes so far copied whole: the vector would copy them one by one.
        decltype(blocco_) piu_grande(limite_ + oltre_blocco);
        std::memcpy(piu_grande.data(), blocco_.data(), pieno_);
        blocco_.swap(piu_grande);
        return;
    }
    uscita_(std::string_view(blocco_.data(), blocco_byte_));
    std::memmove(blocco_.data(), blocco_.data() + blocco_byte_, pieno_ - blocco_byte_);
    pieno_ -= blocco_byte_;
}
