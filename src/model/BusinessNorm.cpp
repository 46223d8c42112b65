#include "BusinessNorm.h"

#include "calc/RateMath.h"

Money BusinessExpenseNorm(Money income) {
    // Formed as every rate product, so the page and the file agree to the kopeck.
    return RateProduct(income, 20, RateRounding::Kopecks);
}
