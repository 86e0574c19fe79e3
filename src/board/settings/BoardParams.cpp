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
const char* const kLoopRadios[] = {"c1037", "c1038", "c1039", "c1041", "c1040"};
const char* const kMethodRadios[] = {"c1051", "c1077", "c1052", "c1053"};
const platform::Field<P> kFields[] = {
    CheckField("c1072", &P::m_bCalcTE),
    CheckField("c1073", &P::m_bCalcTM),
    CheckField("c1246", &P::m_bLa),
    CheckField("c1253", &P::m_bFlexiLoop),
    CheckField("c1094", &P::m_bH_D),
    CheckField("c1273", &P::m_bNm),
    CheckField("c1389", &P::m_bXY),
    CheckField("c1392", &P::m_bOrderX),
    CheckField("c1393", &P::m_bOrderY),
    CheckField("c1382", &P::m_bDyn),
    CheckField("c1318", &P::m_bSym),
    RadioField(kLoopRadios, &P::m_iLoopMode),
    RadioField(kMethodRadios, &P::m_iRCWA_ProgNo),
    IntField("c1036", &P::m_iRoStep).Range(1, 100),
    IntField("c1034", &P::m_iRoStart).Range(1, 900),
    IntField("c1035", &P::m_iRoEnd).Range(1, 1000),
    NumberField("c1013", &P::m_flPhi).Range(-180, 360),
    IntField("c1003", &P::m_iRoMinus),
    IntField("c1005", &P::m_iRoPlus).Range(0, 1000),
    NumberField("c1001", &P::m_flWavelength).Range(0.00001, 100000),
    NumberField("c1012", &P::m_flTheta).Range(-90, 90).Decimals(5),
    NumberField("c1008", &P::m_flAEnd).Range(-90, 90).Decimals(5),
    NumberField("c1006", &P::m_flAStart).Range(-90, 90).Decimals(5),
    NumberField("c1010", &P::m_flAStep).Range(0, 90).Decimals(5),
    NumberField("c1009", &P::m_flAzEnd).Range(-180, 180).Decimals(5),
    NumberField("c1007", &P::m_flAzStart).Range(-180, 180),
    NumberField("c1011", &P::m_flAzStep).Range(0, 360),
    NumberField("c1002", &P::m_flWEnd).Range(0.00001, 1000000),
    NumberField("c1000", &P::m_flWStart).Range(0.00001, 1000000),
    NumberField("c1004", &P::m_flWStep).Range(0.00001, 1000000),
    NumberField("c1014", &P::m_flGStart),
    NumberField("c1017", &P::m_flGStep),
    NumberField("c1015", &P::m_flGEnd),
    NumberField("c1018", &P::m_flGpFix),
    TextField("c1058", &P::m_pathSaveResult).MaxChars(260),
    TextField("c1078", &P::m_pathLoopFile),
    NumberField("c1247", &P::m_flLalanneFactor).Range(0, 1),
    TextField("c1206", &P::m_pathGitterFile).ShowOnly(),
    TextField("c1207", &P::m_strStatus).ShowOnly(),
};

}  // namespace

platform::FieldTable<CBoardParams> BoardFields()
{
    return platform::MakeFieldTable(kFields);
}

}  // namespace board
