/*
 * Carries one ad payment as plain public fields. The source is fixed when the record is built, the
 * setters overwrite the rest, and nothing is validated here.
 */
#pragma once
// One ad-revenue record for the attribution SDK ("applovin_max_sdk", "admob_sdk", ...).
#include <string>

namespace engine::sdk {

class AdjustAdRevenue {
  public:
    explicit AdjustAdRevenue(std::string source) : source(std::move(source)) {}

    // Amount and currency change together; until this is called the record holds 0 and an empty
    // currency.
    void SetRevenue(double amount, const std::string& currencyCode) {
        revenue = amount;
        currency = currencyCode;
    }
    void SetAdRevenueNetwork(const std::string& network) { adRevenueNetwork = network; }
    void SetAdRevenueUnit(const std::string& unit) { adRevenueUnit = unit; }
    void SetAdRevenuePlacement(const std::string& placement) { adRevenuePlacement = placement; }

    std::string source;
    double revenue = 0;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

}  // namespace engine::sdk
