/*
 * Averages Lmin_N over the given channels; an empty list gives no value.
 */
#include "NegativeFilm.h"

std::optional<double> filmBlack(std::span<Kanal* const> gcs)
{
    if (gcs.empty())
        return std::nullopt;
    double sum = 0;
    for (const Kanal* ch : gcs)
        sum = sum + ch->Lmin_N;
    return sum / static_cast<double>(gcs.size());
}
