#pragma once
// The table builders of exportar, in the order the run calls them.
#include "exportar/builder_context.h"

namespace tt {

void ConvertirAsignaturas(BuilderContext& ctx);       // ASIGNOMT from gepa_asignat.txt and GEPA_ACTIVIDADES.TXT
void ConvertirProfesores(BuilderContext& ctx);        // PROFT from gepa_prof.txt
void ConvertirAulas(BuilderContext& ctx);             // AULAT from gepa_aulas.txt
void ConvertirGrupos(BuilderContext& ctx);            // GRUPOST from gepa_grupo.txt
void ConvertirAsignaturasGrupo(BuilderContext& ctx);  // ASIGT from gepa_asignatgrupo.txt, gepa_asignatcurso.txt, GRUPOST
void ConvertirTramos(BuilderContext& ctx);            // DIASHORAST from gepa_sesiones.txt

// The input files of ConvertirAsignaturasGrupo in the chosen folder, by
// far the largest, as it reads them: to be read while the builders before
// it run.
std::vector<InputReadAhead::File> asignaturasGrupoInputs(const std::string& folder);
// The same for ConvertirProfesores and ConvertirAsignaturas (only the
// activities: the subjects file is read first, when nothing is read
// ahead yet), the sort keys of their codes made there too.
std::vector<InputReadAhead::File> profesoresInputs(const std::string& folder);
std::vector<InputReadAhead::File> actividadesInputs(const std::string& folder);

}  // namespace tt
