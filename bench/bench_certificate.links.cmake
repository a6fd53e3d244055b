dz_bench_links(bench_certificate dz_qrcodes_core Qt6::Gui)
if(TARGET bench_certificate)
  target_compile_definitions(bench_certificate PRIVATE DZ_BENCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
