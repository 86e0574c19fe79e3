/*
 * Maps each control of the board, row by row, onto a member of CBoardParams, with the ranges,
 * decimals and length limits that the board applies. BoardFields wraps the static kFields array in
 * a platform::FieldTable. HighestOrderRange reads one row's limits back, so other checks can hold
 * values to the same bounds as that edit.
 */
#include "board/settings/BoardParams.h"

namespace board {
namespace {

// The board's fields in the order in which they are taken; the radios of a group in the
// order of their values.
using P = CBoardParams;
using platform::CheckField;
using platform::IntField;
using platform::NumberField;
using platform::RadioField;
using platform::TextField;
// A radio's index in its array is the number its member stores, so reordering either array changes
// what saved numbers mean.
const char* const kLoopRadios[] = {"lambdaLoopRadio", "truncationLoopRadio", "thetaLoopRadio", "wildcardLoopRadio", "phiLoopRadio"};
const char* const kMethodRadios[] = {"solverClassic1DRadio", "solverCMethod1DRadio", "solverConical1DRadio", "solver2DRadio"};
// The lowest Rayleigh order and the stack-parameter values have no range and only have to parse,
// while the highest order is held to 0 to 1000. The wavelength and truncation step edits have a
// positive minimum, but the polar-angle step may be 0.
const platform::Field<P> kFields[] = {
    CheckField("teComputationCheck", &P::m_bCalcTE),
    CheckField("tmComputationCheck", &P::m_bCalcTM),
    CheckField("lalanneCheck", &P::m_bLa),
    CheckField("flexiLoopCheck", &P::m_bFlexiLoop),
    CheckField("stackParameterPerDCheck", &P::m_bH_D),
    CheckField("wavelengthInNmCheck", &P::m_bNm),
    CheckField("ordersXYCheck", &P::m_bXY),
    CheckField("orderXCheck", &P::m_bOrderX),
    CheckField("orderYCheck", &P::m_bOrderY),
    CheckField("dynamicOrdersCheck", &P::m_bDyn),
    CheckField("symmetryCheck", &P::m_bSym),
    RadioField(kLoopRadios, &P::m_iLoopMode),
    RadioField(kMethodRadios, &P::m_iRCWA_ProgNo),
    IntField("truncationLoopStepEdit", &P::m_iRoStep).Range(1, 100),
    IntField("truncationLoopStartEdit", &P::m_iRoStart).Range(1, 900),
    IntField("truncationLoopEndEdit", &P::m_iRoEnd).Range(1, 1000),
    NumberField("azimuthIncidenceEdit", &P::m_flPhi).Range(-180, 360),
    IntField("lowestRayleighOrderEdit", &P::m_iRoMinus),
    IntField("highestRayleighOrderEdit", &P::m_iRoPlus).Range(0, 1000),
    NumberField("wavelengthEdit", &P::m_flWavelength).Range(0.00001, 100000),
    NumberField("polarAngleIncidenceEdit", &P::m_flTheta).Range(-90, 90).Decimals(5),
    NumberField("polarAngleLoopEndEdit", &P::m_flAEnd).Range(-90, 90).Decimals(5),
    NumberField("polarAngleLoopStartEdit", &P::m_flAStart).Range(-90, 90).Decimals(5),
    NumberField("polarAngleLoopStepEdit", &P::m_flAStep).Range(0, 90).Decimals(5),
    NumberField("azimuthLoopEndEdit", &P::m_flAzEnd).Range(-180, 180).Decimals(5),
    NumberField("azimuthLoopStartEdit", &P::m_flAzStart).Range(-180, 180),
    NumberField("azimuthLoopStepEdit", &P::m_flAzStep).Range(0, 360),
    NumberField("wavelengthLoopEndEdit", &P::m_flWEnd).Range(0.00001, 1000000),
    NumberField("wavelengthLoopStartEdit", &P::m_flWStart).Range(0.00001, 1000000),
    NumberField("wavelengthLoopStepEdit", &P::m_flWStep).Range(0.00001, 1000000),
    NumberField("stackParameterLoopStartEdit", &P::m_flGStart),
    NumberField("stackParameterLoopStepEdit", &P::m_flGStep),
    NumberField("stackParameterLoopEndEdit", &P::m_flGEnd),
    NumberField("stackParameterValueEdit", &P::m_flGpFix),
    TextField("saveResultEdit", &P::m_pathSaveResult).MaxChars(260),
    TextField("loopFileEdit", &P::m_pathLoopFile),
    NumberField("lalanneFactorEpsWeightingEdit", &P::m_flLalanneFactor).Range(0, 1),
    TextField("activeStackFileLabel", &P::m_pathGitterFile).ShowOnly(),
    TextField("statusLabel", &P::m_strStatus).ShowOnly(),
};

}  // namespace

platform::FieldTable<CBoardParams> BoardFields()
{
    // Builds a new table from the unchanging kFields array on each call.
    return platform::MakeFieldTable(kFields);
}

OrderRange HighestOrderRange()
{
    // Finds the row by control name with qstrcmp, so renaming that edit in kFields without this
    // string leaves the result at {0, 0}.
    for (const auto& f : BoardFields())
        if (qstrcmp(f.desc.control, "highestRayleighOrderEdit") == 0)
            return {int(f.desc.min), int(f.desc.max)};
    return {};
}

}  // namespace board
