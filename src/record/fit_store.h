#pragma once
// The fits made for a calibration's certificate, kept with the calibration: the model, the
// coefficients with their standard uncertainties, the covariance and the residuals, as texts that
// keep every digit of a double (%.17g), so what was certified can be computed again.
#include <string>

#include "calibration/coefficient_fit.h"
#include "record/record_connection.h"

namespace vantrel {

// "name=value u=uncertainty;..." (u left out where the fit does not determine the coefficient).
std::string CoefficientsText(const FitResult& fit);
// The covariance's numbers, row-major, separated by spaces.
std::string CovarianceText(const FitResult& fit);
// "record+1:reference:fitted:residual;..." per used point.
std::string ResidualsText(const FitResult& fit);

// Keeps a made fit of `calibrationId` titled `model` ("poly, degree 1"); the same fit kept already
// is not kept twice. A refused fit is not kept.
bool RecordFit(RecordConnection& record, long long calibrationId, const std::string& model, const FitResult& fit,
               std::string& problem);

}  // namespace vantrel
