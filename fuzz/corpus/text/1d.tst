'1D_Stack'
2.000000             // Grating Periode x in um
3                    // Number of layers
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
1.000000             // Thickness Superstrat#####
3                    // 'BK7'   *Cauchy*
1.500000             // n1
0.004000             // n2
0.000100             // n3
0.500000             // Thickness Substrat#####
1                    // #####                     Film #####
1                    // 'TiO2'   *File Location*
'nk/TiO2.nk'         // Refraction Index File
0.100000             // Thickness thin film     #####
4                    // #####                     Grid #####
2                    // # of partitions
0                    // 'Si'   *Direct Input*
(3.500000,0.000000)  // Refraction Index
0.500000             // x-coordinate
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
1.500000             // x-coordinate
0.300000 5.000000    // Layer thickness RCWA diskret      #####, Skew Angle
3                    // #####                     Sine #####
0                    // 'SiO2'   *Direct Input*
(1.500000,0.000000)  // Refraction Index
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.500000             // X0
0.100000             // Z0 RF-Sinus                    #####
first line
second
